// Many users on one gateway over PostgreSQL: how many server connections their session processes
// hold, and what one input costs while all of them are signed on.
//
// It fills the database named by ZEMO_BENCH_POSTGRES (a PostgreSQL URL; the server needs
// max_connections above the number of users) with the demo data and ZEMO_BENCH_USERS users
// (default 200), starts `zemo serve` on a free loopback port, signs every user on, opens three
// screens for each (each on a thread of its own), then counts the server's connections to the
// database and times ZEMO_BENCH_INPUTS (default 20) row changes per user in the policies browse,
// from the message sent to the session's answer that it was dealt with. Each user waits
// ZEMO_BENCH_PAUSE_MS (default 1000, a person reading the screen) between inputs; 0 sends them
// back to back, which measures the machine saturated rather than a user's wait.
// Not part of the test suite. Usage: node bench/sessions/users.js [build dir] (default build/run).
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from '../../tests/cluster/client.js';
import { openScreen, percentile, runLimited } from '../../tests/cluster/screens.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const build = path.resolve(process.argv[2] || path.join(root, 'build/run'));
const zemo = path.join(build, 'bin', 'zemo');
const url = process.env.ZEMO_BENCH_POSTGRES;
if (!url) throw new Error('ZEMO_BENCH_POSTGRES must name a PostgreSQL database');
const users = Number(process.env.ZEMO_BENCH_USERS || 200);
const inputs = Number(process.env.ZEMO_BENCH_INPUTS || 20);
const pauseMs = Number(process.env.ZEMO_BENCH_PAUSE_MS ?? 1000);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const password = 'Clave-de-prueba-1';

const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zemo-users-'));
const env = { ...process.env, ZEMO_DATABASE: url };
execFileSync(zemo, ['demo', '--data', data, '--if-empty'], { env, stdio: 'ignore' });
const names = Array.from({ length: users }, (_, i) => `carga${i + 1}`);
// `zemo admin` reads the password from standard input; execFile takes no input, so pipe it.
function addUser(name) {
  return new Promise((resolve) => {
    const child = spawn(zemo, ['admin', '--data', data, 'user', 'add', name, '--group', 'ADM', '--password-stdin'],
      { env, stdio: ['pipe', 'ignore', 'ignore'] });
    child.on('exit', resolve);
    child.stdin.on('error', () => {}); // a user that exists already: the command ends before reading
    child.stdin.end(`${password}\n`);
  });
}
await runLimited(names, 8, addUser);

function psql(sql) {
  return execFileSync('psql', [url, '-Atc', sql], { encoding: 'utf8' }).trim();
}
const countConnections = () => Number(psql('SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() ' +
  'AND pid <> pg_backend_pid()'));
const before = countConnections();

const port = 20000 + Math.floor(Math.random() * 20000);
const gateway = spawn(zemo, ['serve', '--data', data, '--listen', `127.0.0.1:${port}`], { env, stdio: ['ignore', 'pipe', 'ignore'] });
await new Promise((resolve, reject) => {
  const timer = setTimeout(() => reject(new Error('zemo serve did not start')), 30000);
  gateway.stdout.on('data', (chunk) => { if (chunk.toString().includes('escucha')) { clearTimeout(timer); resolve(); } });
});

const gatewayConnections = countConnections() - before;

try {
  const sessions = [];
  const started = Date.now();
  // The gateway checks one sign-on at a time per address and refuses the others ("espere"): every
  // user here comes from loopback, so they sign on one after the other, then open their screens.
  const opened = [];
  await runLimited(names, 1, async (name) => {
    const browser = new Browser(`http://127.0.0.1:${port}`);
    if (!await browser.signOn(name, password)) throw new Error(`${name} was not signed on`);
    opened.push(await browser.openSession(30000));
  });
  await runLimited(opened, 16, async (session) => {
    const policies = await openScreen(session, '?CONFIGURACIONPOLIZAS', 'Polizas', 60000);
    await openScreen(session, '?CONFIGURACIONTIPOSDEPOLIZAS', 'Tipos de Polizas', 60000);
    await openScreen(session, '?CONFIGURACIONITEM9', 'Clases de AEAx', 60000);
    sessions.push({ session, policies });
  });
  const signedOn = (Date.now() - started) / 1000;
  const connections = countConnections() - before - gatewayConnections;

  const cpuBefore = cpuSeconds();
  const times = [];
  await runLimited(sessions, users, async ({ session, policies }) => {
    const list = session.control(policies, (c) => c.kind === 'list');
    await pause(Math.random() * pauseMs);
    for (let i = 0; i < inputs; i++) {
      if (i) await pause(pauseMs);
      const t0 = process.hrtime.bigint();
      await session.input({ type: 'select', window: policies.id, control: list.number, row: 1 + (i % 3) }, 30000);
      times.push(Number(process.hrtime.bigint() - t0) / 1e6);
    }
  });
  const cpu = cpuSeconds() - cpuBefore;
  const memory = sessionMemory();
  console.log(JSON.stringify({
    users, screensPerUser: 3, pauseMs, signOnSeconds: signedOn,
    gatewayConnections, sessionConnections: connections, connectionsPerSession: connections / users,
    inputs: times.length, inputMs: { p50: percentile(times, 50), p95: percentile(times, 95), p99: percentile(times, 99) },
    sessionMemoryMiB: memory,
    // CPU of the gateway and all session processes per input: the host's cost of one user's input.
    cpuMsPerInput: Math.round((cpu * 1000 / times.length) * 100) / 100,
  }, null, 2));
  for (const { session } of sessions) session.close();
} finally {
  const ended = new Promise((resolve) => gateway.on('exit', resolve));
  gateway.kill('SIGTERM');
  await ended;
  fs.rmSync(data, { recursive: true, force: true });
}

function sessionPids() {
  return fs.readFileSync(`/proc/${gateway.pid}/task/${gateway.pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
}

// User and system CPU seconds of the gateway and its session processes so far, from /proc.
function cpuSeconds() {
  let ticks = 0;
  for (const pid of [String(gateway.pid), ...sessionPids()]) {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
  }
  return ticks / 100; // USER_HZ
}

// The mean resident memory of the gateway's session processes, from /proc.
function sessionMemory() {
  const children = sessionPids();
  let total = 0;
  for (const pid of children) {
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    total += Number(status.match(/VmRSS:\s+(\d+)/)[1]);
  }
  return children.length ? Math.round(total / children.length / 1024) : 0;
}
