// Keypress to painted list page: starts `zemo serve` on a free loopback port with a fresh data folder,
// signs on as the administrator it creates, opens a list and presses list keys many times. For each
// press it takes the time from the keydown event to the list's change in the page and to the frame
// that paints it, and prints the percentiles of each.
// By default it does so twice on "Clases de AEAx": on the demo data (its classes fit in one page) and
// with ZEMO_BENCH_CLASSES more classes (default 2000), where Home, End, PgDn and PgUp at the page's
// edge show other pages. With ZEMO_BENCH_POLICIES (10000 or 1000000) it instead pages the policies
// browse over a copy of the load benchmark's generated database of that many policies, which
// tarv_bench makes in the build's bench-data folder (or ZEMO_BENCH_DATA) when it is missing.
// Not part of the test suite.
// Usage: node bench/browser/latency.js [build dir] (default build/run); ZEMO_BENCH_PRESSES=400.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
process.env.ZEMO_BUILD = path.resolve(process.argv[2] || path.join(root, 'build/run'));
// The browser tests' launcher: Debian's chromium through their playwright-core, with their flags.
const { browser, freePort, zemo } = await import(path.join(root, 'tests/e2e/harness.js'));
const presses = Number(process.env.ZEMO_BENCH_PRESSES || 400);
const extraClasses = Number(process.env.ZEMO_BENCH_CLASSES || 2000);
const policies = Number(process.env.ZEMO_BENCH_POLICIES || 0);
// The sizes the generator is run at elsewhere; a larger one would take long to make and copy.
if (policies && ![10000, 1000000].includes(policies)) {
  throw new Error(`ZEMO_BENCH_POLICIES is 10000 or 1000000, not ${process.env.ZEMO_BENCH_POLICIES}`);
}
// ZEMO_BENCH_UNTHROTTLED=1 lets chromium draw a frame as soon as there is a change instead of on its
// 60 Hz clock, which shows how much of the time is spent waiting for the next frame.
const unthrottled = process.env.ZEMO_BENCH_UNTHROTTLED === '1';

function launch() {
  return browser(unthrottled ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : []);
}

// The demo data, and `classes` more classes when asked, in the data folder `data`.
function demoData(classes) {
  return (data) => {
    execFileSync(zemo, ['demo', '--data', data], { stdio: 'ignore' });
    if (classes <= 0) return;
    const csv = path.join(data, 'clases.csv');
    const lines = ['INDICE,DESCRIPCION'];
    // Codes are four characters: B000 ... B999, C000 ...
    for (let i = 0; i < classes; i++) {
      lines.push(`${String.fromCharCode(66 + Math.floor(i / 1000))}${String(i % 1000).padStart(3, '0')},Clase de prueba ${i + 1}`);
    }
    fs.writeFileSync(csv, `${lines.join('\n')}\n`);
    execFileSync(zemo, ['import', 'IND', csv, '--data', data], { stdio: 'ignore' });
  };
}

// A copy of the generated database of `count` policies as the data folder's database; the generator
// (the page benchmark, told to make only that size and read one page of it) runs when it is missing.
function generatedData(count) {
  const build = process.env.ZEMO_BUILD;
  const source = path.join(process.env.ZEMO_BENCH_DATA || path.join(build, 'bench-data'),
    `zemo-bench-${count}.sqlite`);
  return (data) => {
    if (!fs.existsSync(source)) {
      console.log(`making ${source} (a few minutes for 1000000 policies)`);
      execFileSync(path.join(build, 'bin/tarv_bench'),
        ['--benchmark_filter=^sqlite/[0-9]+/POLLLAVE/first/view$', '--benchmark_min_time=0.01'],
        { stdio: 'ignore', timeout: 30 * 60 * 1000, env: { ...process.env, ZEMO_BENCH_SIZES: String(count) } });
    }
    fs.copyFileSync(source, path.join(data, 'zemo.sqlite'));
  };
}

// Starts the gateway on a fresh data folder that `fill` prepares and returns its address and the
// administrator's password, which it prints on its first start.
async function serve(fill) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zemo-bench-'));
  try {
    fill(data);
  } catch (error) {
    fs.rmSync(data, { recursive: true, force: true });
    throw error;
  }
  const port = await freePort();
  const child = spawn(zemo, ['serve', '--data', data, '--listen', `127.0.0.1:${port}`],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  let out = '';
  const password = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`zemo serve did not start:\n${out}`)), 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk.toString();
      if (!out.includes('escucha')) return;
      clearTimeout(timer);
      const shown = out.match(/con la clave:\s+(\S+)/);
      if (shown) resolve(shown[1]); else reject(new Error(`no administrator password shown:\n${out}`));
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`zemo serve ended (${code})`)); });
  });
  return {
    url: `http://127.0.0.1:${port}`, password,
    async stop() {
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      await ended;
      fs.rmSync(data, { recursive: true, force: true });
    },
  };
}

// Installed in the page: a keydown listener (capturing, so it sees the event first) and an observer
// of the list. A press resolves with the milliseconds from the event to the first change of the list
// and to the frame after it; null when the list did not change within a second.
function instrument(list) {
  let pending = null;
  window.addEventListener('keydown', (event) => {
    if (pending) pending.start = event.timeStamp;
  }, true);
  new MutationObserver(() => {
    const press = pending;
    if (!press || press.start === undefined || press.changed !== undefined) return;
    press.changed = performance.now();
    // The animation frame callback runs when the change is about to be painted; the message after
    // it runs once that frame's work is done.
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        pending = null;
        press.resolve({ changed: press.changed - press.start, painted: performance.now() - press.start });
      };
      channel.port2.postMessage(0);
    });
  }).observe(list, { subtree: true, childList: true, attributes: true, characterData: true });
  globalThis.zemoBench = {
    arm() {
      return new Promise((resolve) => {
        const press = { resolve };
        pending = press;
        setTimeout(() => { if (pending === press) { pending = null; resolve(null); } }, 1000);
      });
    },
  };
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

function summary(name, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const f = (v) => v.toFixed(2).padStart(7);
  return `${name.padEnd(26)} n=${String(sorted.length).padStart(4)}  p50 ${f(percentile(sorted, 50))} ms` +
    `  p95 ${f(percentile(sorted, 95))} ms  max ${f(sorted[sorted.length - 1])} ms`;
}

// The lists measured: the menu key under "Gestión" (Alt+G) that opens the window, and its caption.
const classesWindow = { key: 'c', caption: 'Clases de AEAx' };
const policiesWindow = { key: 'p', caption: 'Polizas de Seguros' };

// One run: a fresh gateway over the data `fill` makes and a fresh browser, `keys` pressed in turn in
// the first list of `shown`; prints the figures under `title`.
async function measure(title, fill, shown, keys) {
  const gateway = await serve(fill);
  const chrome = await launch();
  try {
    const page = await chrome.context.newPage();
    page.setDefaultTimeout(15000);
    await page.goto(`${gateway.url}/`);
    await page.fill('#user', 'admin');
    await page.fill('#password', gateway.password);
    await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
    await page.waitForSelector('#menubar .menu');
    await page.keyboard.press('Alt+g');
    await page.keyboard.press(shown.key);
    const win = page.locator('.window', { hasText: shown.caption }).first();
    await win.waitFor();
    const list = win.locator('.list').first();
    await list.locator('tbody tr').first().waitFor();
    await list.focus();
    await list.evaluate(instrument);

    const results = { changed: [], painted: [] };
    const byKey = new Map();
    let unchanged = 0;
    for (let i = 0; i < presses; i++) {
      const key = keys[i % keys.length];
      const armed = page.evaluate(() => globalThis.zemoBench.arm());
      await page.evaluate(() => 0); // the press is armed before the key is sent
      await page.keyboard.press(key);
      const took = await armed;
      if (!took) { unchanged++; continue; }
      results.changed.push(took.changed);
      results.painted.push(took.painted);
      if (!byKey.has(key)) byKey.set(key, { changed: [], painted: [] });
      byKey.get(key).changed.push(took.changed);
      byKey.get(key).painted.push(took.painted);
    }
    console.log(`${title}: chromium headless${unthrottled ? ', unthrottled frames' : ''}, ${presses} presses on "${shown.caption}", ${unchanged} left the list as it was`);
    console.log(summary('keydown to list changed', results.changed));
    console.log(summary('keydown to frame painted', results.painted));
    for (const [key, samples] of byKey) {
      console.log(summary(`  ${key}: changed`, samples.changed));
      console.log(summary(`  ${key}: painted`, samples.painted));
    }
  } finally {
    await chrome.close();
    await gateway.stop();
  }
}

// Home and End go to the list's first and last record; PgDn and PgUp first move the highlight to the
// page's edge row, then show the next page; the arrows move within the page or, on its edge row, move
// the rows by one.
if (policies > 0) {
  await measure(`${policies} generated policies`, generatedData(policies), policiesWindow,
    ['PageDown', 'PageDown', 'PageDown', 'ArrowDown', 'ArrowDown', 'PageUp', 'PageUp', 'ArrowUp', 'End',
      'ArrowUp', 'PageUp', 'Home', 'ArrowDown', 'PageDown']);
} else {
  await measure('demo data', demoData(0), classesWindow,
    ['End', 'Home', 'PageDown', 'PageUp', 'ArrowDown', 'ArrowDown', 'ArrowUp', 'End', 'ArrowUp', 'Home']);
  if (extraClasses > 0) {
    await measure(`demo data and ${extraClasses} more classes`, demoData(extraClasses), classesWindow,
      ['PageDown', 'PageDown', 'PageDown', 'ArrowDown', 'ArrowDown', 'PageUp', 'PageUp', 'ArrowUp', 'End',
        'ArrowDown', 'PageUp', 'Home', 'ArrowUp', 'PageDown']);
  }
}
