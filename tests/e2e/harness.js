// What every browser test needs: a gateway of its own on a free port and data folder, users made
// through `zemo admin`, and a fresh chromium profile.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const build = process.env.ZEMO_BUILD;
if (!build) throw new Error('ZEMO_BUILD must name the build folder');
export const zemo = path.join(build, 'bin', 'zemo');
export const artifacts = process.env.ZEMO_ARTIFACTS || path.join(build, 'e2e-artifacts');

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

export function addUser(data, name, group, password) {
  execFileSync(zemo, ['admin', '--data', data, 'user', 'add', name, '--group', group, '--password-stdin'],
    { input: `${password}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
}

export async function startGateway() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zemo-e2e-'));
  const port = await freePort();
  const log = [];
  const child = spawn(zemo, ['serve', '--data', data, '--listen', `127.0.0.1:${port}`], { stdio: ['ignore', 'pipe', 'pipe'] });
  child.stderr.on('data', (chunk) => log.push(chunk.toString()));
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`zemo serve did not start:\n${log.join('')}`)), 20000);
    child.stdout.on('data', (chunk) => {
      if (chunk.toString().includes('escucha')) { clearTimeout(timer); resolve(); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`zemo serve ended (${code}):\n${log.join('')}`)); });
  });
  return {
    data, port, log, url: `http://127.0.0.1:${port}`,
    async stop() {
      if (child.exitCode !== null) return;
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      await ended;
      fs.rmSync(data, { recursive: true, force: true });
    },
  };
}

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('chromium is not on PATH');
}

// `extraArgs` are further chromium flags (the latency benchmark turns the frame clock off).
export async function browser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zemo-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Playwright turns the sandbox off unless told otherwise; it only works when not root.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', ...extraArgs],
    viewport: { width: 1280, height: 800 },
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A WebSocket handshake made by hand, to see what the gateway answers a crafted one.
export function handshake(url, headers) {
  return new Promise((resolve, reject) => {
    const request = http.request(`${url}/ws`, {
      headers: {
        Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
        'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', ...headers,
      },
    });
    request.on('upgrade', (response, socket) => { socket.destroy(); resolve(response.statusCode); });
    request.on('response', (response) => { response.resume(); resolve(response.statusCode); });
    request.on('error', reject);
    request.end();
  });
}

// Runs the named cases in order and reports each; the process fails if any failed.
export async function run(cases) {
  let failed = 0;
  for (const [name, body] of cases) {
    try {
      await body();
      console.log(`ok   ${name}`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}\n${error.stack}`);
    }
  }
  // The closing line test reports read: "signon: 7 passed, 0 failed".
  const suite = path.basename(process.argv[1] || 'browser').replace(/\.test\.js$/, '');
  console.log(`${suite}: ${cases.length - failed} passed, ${failed} failed`);
  return failed;
}

// Closes the browser and the gateway; after a failure prints the gateway's log and fails the process.
export async function finish(chrome, gateway, failed) {
  await chrome.close();
  await gateway.stop();
  if (failed) {
    console.log(`gateway log:\n${gateway.log.join('')}`);
    process.exit(1);
  }
}

// Signs `user` on from the sign-on page and waits for the frame's menu.
export async function signOn(page, gateway, user, password) {
  await page.goto(`${gateway.url}/`);
  await page.fill('#user', user);
  await page.fill('#password', password);
  await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
  await page.waitForSelector('#menubar .menu');
}

// Opens the AEAx class list from the frame's menu with the keyboard and waits for its rows.
export async function openClasses(page) {
  await page.keyboard.press('Alt+g');
  await page.keyboard.press('c');
  const win = page.locator('.window', { hasText: 'Clases de AEAx' }).first();
  await win.locator('.list tbody tr').first().waitFor();
  return win;
}
