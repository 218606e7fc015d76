// What the user types is what the session holds, tried in the browser on the demo data as a user
// acts: characters typed on a list search and never act, entries hold what their field holds and
// show what it refused, Aceptar waits for a refused entry, the focus comes back to an entry whose
// lookup was cancelled, refusals are the window's own, and a refused screen says so. Each case
// checks the database afterwards.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { addUser, browser, run, startGateway, zemo } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Otra clave segura 2026';
execFileSync(zemo, ['demo', '--data', gateway.data], { stdio: ['ignore', 'ignore', 'inherit'] });
addUser(gateway.data, 'gestor', 'ADM', password);
// A user of a group of their own, with the right to the class list alone.
addUser(gateway.data, 'clases', 'CLAS', password);
execFileSync(zemo, ['admin', '--data', gateway.data, 'grant', '--user', 'clases', '--procedure', 'qel020', '--view-only'],
  { stdio: ['ignore', 'ignore', 'inherit'] });

const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);
const table = (name) => execFileSync(zemo, ['export', '--data', gateway.data, name]).toString();

// Each case starts signed on afresh, so that what one left open cannot take another's keys.
async function signOn(user) {
  if (await page.locator('#signoff button').count()) {
    await Promise.all([page.waitForNavigation(), page.click('#signoff button')]);
  }
  await page.goto(`${gateway.url}/`);
  await page.fill('#user', user);
  await page.fill('#password', password);
  await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
  await page.waitForSelector('#menubar .menu');
}

// Opens a screen from the menu with the keyboard, as Alt+<menu> then the item's letter.
async function open(menu, item, caption) {
  await page.keyboard.press(`Alt+${menu}`);
  await page.keyboard.press(item);
  const win = page.locator('.window', { has: page.locator('.titlebar', { hasText: caption }) }).last();
  await win.waitFor();
  return win;
}

const windowId = async (win) => Number(await win.getAttribute('data-window'));
const focusedName = () => page.evaluate(() => document.activeElement?.dataset.name ?? '');
const highlighted = async (win) => (await win.locator('.list').first().locator('tr.highlighted td').first().textContent()).trim();

async function waitHighlighted(win, code) {
  await page.waitForFunction(([id, text]) => {
    const cell = document.querySelector(`.window[data-window="${id}"] .list tr.highlighted td`);
    return cell && cell.textContent.trim() === text;
  }, [await windowId(win), code]);
}

// Waits until the session has taken everything the page sent to the windows that take input (a
// window under a form or lookup takes the input that opened it once that one closes).
async function settled() {
  await page.waitForFunction(() => [...globalThis.zemo.windows.values()]
    .every((w) => !w.pending || !globalThis.zemo.isActive(w)));
}

async function closeWindow(win) {
  await win.locator('button[data-name="?Close"]').click();
  await win.waitFor({ state: 'detached' });
}

const formCount = () => page.locator('.window:has(button[data-name="?OK"])').count();

const failed = await run([
  ['characters typed on the policies list search it and never insert, delete or move', async () => {
    await signOn('gestor');
    const before = table('POL');
    const win = await open('g', 'p', 'Polizas de Seguros');
    const list = win.locator('.list').first();
    await list.locator('tbody tr').first().waitFor();
    await list.focus();
    // "-" has the code of Insert, "." of Delete, "(" "&" "#" "$" of Down, Up, End and Home.
    await page.keyboard.type('POL-2026');
    await page.keyboard.press('Enter');
    await settled();
    // The list shows the first policy at or after what was typed, and the locator shows it too.
    const numbers = [...before.matchAll(/^(POL-[^,]+),/gm)].map((m) => m[1]).sort();
    const found = numbers.find((n) => n >= 'POL-2026') ?? numbers.at(-1);
    await waitHighlighted(win, found);
    const locator = win.locator('input[data-name="?POL:NRO_POLIZA"]');
    assert.equal(await locator.inputValue(), found);
    assert.equal(await formCount(), 0, 'no form opened');
    await list.focus();
    const at = await highlighted(win);
    await page.keyboard.type('(&#$.-');
    await settled();
    assert.equal(await formCount(), 0, 'still no form');
    assert.equal(await locator.inputValue(), '(&#$.-');
    assert.equal(await highlighted(win), at, 'nothing moved until the search is sent');
    await page.keyboard.press('Escape');
    await win.waitFor({ state: 'detached' });
    assert.equal(table('POL'), before, 'no policy was stored or deleted');
  }],
  ['a letter typed on the list of the query by broker moves its step locator', async () => {
    await signOn('gestor');
    const win = await open('c', 'c', 'Polizas por Corredor');
    await win.locator('[role="tab"]', { hasText: 'Por Corredor' }).click();
    await win.locator('button[data-name="?SelectCRR"]').click();
    const lookup = page.locator('.window', { has: page.locator('.titlebar', { hasText: 'Consultar Corredores' }) });
    await lookup.locator('.list tbody tr').first().waitFor();
    await lookup.locator('button[data-name="?Select:2"]').click();
    await lookup.waitFor({ state: 'detached' });
    const list = win.locator('.list').first();
    await page.waitForFunction((el) => el.querySelectorAll('tbody tr').length > 1, await list.elementHandle());
    const first = (await list.locator('tbody tr').first().locator('td').first().textContent()).trim();
    await list.focus();
    await page.keyboard.press('End');
    await settled();
    assert.notEqual(await highlighted(win), first);
    await page.keyboard.type(first[0]);
    await waitHighlighted(win, first);
    await closeWindow(win);
  }],
  ['an entry holds what its field holds, and Aceptar waits for one its field refused', async () => {
    await signOn('gestor');
    const before = table('TPZ');
    const browse = await open('g', 't', 'Tipos de Polizas');
    await browse.locator('.list tbody tr').first().waitFor();
    await browse.locator('button[data-name="?Insert"]').click();
    const form = page.locator('.window:has(input[data-name="?TPZ:DESCRIPCION"])');
    const code = form.locator('input[data-name="?TPZ:TIPO_POLIZA"]');
    const description = form.locator('input[data-name="?TPZ:DESCRIPCION"]');
    await code.waitFor();
    // Typed: the entries take no more than their fields, 4 and 40 characters.
    await code.click();
    await page.keyboard.type('H2ABCDEF');
    assert.equal(await code.inputValue(), 'H2AB');
    await description.click();
    const long = 'Cobertura de equipos en obra por todo riesgo, incluidos robo y daño';
    await page.keyboard.type(long);
    assert.equal(await description.inputValue(), long.slice(0, 40));
    // Sent by a client that does not limit it, the code is refused and stays on screen, marked.
    await page.evaluate(([window, control]) => globalThis.zemo.send({ type: 'accept', window, control, value: 'H2ABCDEF' }),
      [await windowId(form), Number(await code.getAttribute('data-control'))]);
    await page.waitForFunction((el) => el.classList.contains('refused'), await code.elementHandle());
    await code.evaluate((el, value) => { el.value = value; }, 'H2ABCDEF');
    assert.match(await form.locator('.refusal').first().textContent(), /caben 4/);
    await form.locator('button[data-name="?OK"]').click();
    await settled();
    assert.equal(await formCount(), 1, 'Aceptar is refused');
    assert.equal(await focusedName(), '?TPZ:TIPO_POLIZA', 'with the focus on the refused entry');
    assert.match(await form.locator('.winstatus span.refused').textContent(), /caben 4/);
    assert.equal(table('TPZ'), before, 'nothing stored, least of all a type with a blank code');
    // Corrected, it is stored as the screen shows it.
    await code.fill('');
    await page.keyboard.type('H2');
    await page.keyboard.press('Tab');
    await page.waitForFunction((el) => !el.classList.contains('refused'), await code.elementHandle());
    await page.keyboard.press('Enter');
    await form.waitFor({ state: 'detached' });
    const added = table('TPZ').split('\n').filter((line) => !before.includes(line) && line);
    assert.deepEqual(added, [`H2,${long.slice(0, 40)}`]);
    assert.doesNotMatch(table('TPZ'), /^,/m);
    await closeWindow(browse);
  }],
  ['the focus comes back to an unknown broker code once its lookup is cancelled', async () => {
    await signOn('gestor');
    const before = table('POL');
    const browse = await open('g', 'p', 'Polizas de Seguros');
    await browse.locator('.list tbody tr').first().waitFor();
    await browse.locator('button[data-name="?Insert:3"]').click();
    const form = page.locator('.window:has(button[data-name="?CallLookup"])');
    const broker = form.locator('input[data-name="?POL:CORREDOR"]');
    await broker.waitFor();
    const lookup = page.locator('.window', { has: page.locator('.titlebar', { hasText: 'Seleccionar Tercero' }) });
    // Leaving the entry by each way a user has, twice.
    const leave = [
      () => page.keyboard.press('Tab'), () => page.keyboard.press('Shift+Tab'),
      () => form.locator('input[data-name="?POL:CIA_SEGUROS"]').click(),
      () => page.keyboard.press('Tab'), () => page.keyboard.press('Shift+Tab'),
      () => form.locator('input[data-name="?POL:TIPO_POLIZA"]').click(),
    ];
    for (const [i, how] of leave.entries()) {
      await broker.click();
      await broker.fill(`NO-EXISTE-${i}`);
      await how();
      await lookup.locator('.list tbody tr').first().waitFor();
      await page.keyboard.press('Escape');
      await lookup.waitFor({ state: 'detached' });
      await settled();
      assert.equal(await focusedName(), '?POL:CORREDOR', `the entry has the focus again (${i})`);
    }
    const notices = await page.locator('.refused').allTextContents();
    assert.ok(!notices.some((text) => /no está activa/.test(text)), `no refusal shown: ${notices}`);
    await form.locator('button[data-name="?Cancel"]').click();
    await form.waitFor({ state: 'detached' });
    await closeWindow(browse);
    assert.equal(table('POL'), before);
  }],
  ['a refusal stays in the status bar of its window until the window takes input', async () => {
    await signOn('gestor');
    const before = table('IND');
    const win = await open('g', 'c', 'Clases de AEAx');
    await win.locator('.list tbody tr').first().waitFor();
    await page.evaluate((window) => globalThis.zemo.send({ type: 'accept', window, control: 999 }), await windowId(win));
    const refusal = win.locator('.winstatus span.refused');
    await refusal.waitFor();
    assert.match(await refusal.textContent(), /no existe/);
    assert.equal(await page.locator('#statusbar .refused').count(), 0, 'not the frame\'s');
    await win.locator('.list').focus();
    await page.keyboard.press('ArrowDown');
    await settled();
    assert.equal(await refusal.count(), 0, 'taken input clears it');
    await closeWindow(win);
    assert.equal(table('IND'), before);
  }],
  ['a reopened type lookup shows its locator on the highlighted type, and the same text typed is sent', async () => {
    await signOn('gestor');
    const before = table('TPZ');
    const query = await open('c', 't', 'Polizas por Tipo');
    await query.locator('[role="tab"]', { hasText: 'Por Tipo de Poliza' }).click();
    const lookup = page.locator('.window', { has: page.locator('.titlebar', { hasText: 'Consultar Tipos de Polizas' }) });
    const locator = lookup.locator('input[data-name="?TPZ:TIPO_POLIZA"]');
    await query.locator('button[data-name="?SelectTPZ"]').click();
    await lookup.locator('.list tbody tr').first().waitFor();
    await locator.click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('SUST');
    await page.keyboard.press('Enter');
    await waitHighlighted(lookup, 'SUST');
    await lookup.locator('button[data-name="?Select:2"]').click();
    await lookup.waitFor({ state: 'detached' });
    await query.locator('button[data-name="?SelectTPZ"]').click();
    await lookup.locator('.list tbody tr').first().waitFor();
    await settled();
    assert.equal(await locator.inputValue(), 'SUST');
    assert.equal(await highlighted(lookup), 'SUST', 'the highlighted row is the one the locator shows');
    // The same text typed again is sent again.
    await page.evaluate(() => {
      const app = globalThis.zemo;
      app.sentAccepts = [];
      const send = app.send.bind(app);
      app.send = (message) => { if (message.type === 'accept') app.sentAccepts.push(message.value); return send(message); };
    });
    await locator.click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('SUST');
    await page.keyboard.press('Enter');
    await settled();
    assert.deepEqual(await page.evaluate(() => globalThis.zemo.sentAccepts), ['SUST']);
    await lookup.locator('button[data-name="?Select:2"]').click();
    await lookup.waitFor({ state: 'detached' });
    await closeWindow(query);
    assert.equal(table('TPZ'), before);
  }],
  ['a screen the user may not run says so in a message box, and the log tells of it', async () => {
    await signOn('clases');
    const before = table('POL');
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('p');
    const box = page.locator('.msgbox');
    await box.waitFor();
    assert.match(await box.locator('.text').textContent(), /No tiene autorización para abrir la pantalla QEL010/);
    await page.keyboard.press('Enter');
    await box.waitFor({ state: 'detached' });
    assert.equal(await page.locator('.window').count(), 0, 'no screen opened');
    assert.match(gateway.log.join(''), /clases may not run qel010/);
    // The screen the user may run opens.
    const win = await open('g', 'c', 'Clases de AEAx');
    await closeWindow(win);
    assert.equal(table('POL'), before);
  }],
]);

await chrome.close();
await gateway.stop();
if (failed) {
  console.log(`gateway log:\n${gateway.log.join('')}`);
  process.exit(1);
}
