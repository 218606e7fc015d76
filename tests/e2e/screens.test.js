// The screens in the browser on the demo data: paging and locating in the class list, the policies
// browse following the highlighted policy, the policy form's broker lookup in a window over it, help,
// a moved window reopening where it was left, inserting with the keyboard only, and what a user
// without the delete right sees. Crafted WebSocket messages that press a hidden button or change a
// disabled entry change nothing in the database.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addUser, artifacts, browser, finish, run, startGateway, zemo } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Otra clave segura 2026';
execFileSync(zemo, ['demo', '--data', gateway.data], { stdio: ['ignore', 'ignore', 'inherit'] });
// Enough classes for several pages of the list: B001 ... B030 after the demo's own.
const extra = path.join(gateway.data, 'clases.csv');
fs.writeFileSync(extra, ['INDICE,DESCRIPCION',
  ...Array.from({ length: 30 }, (_, i) => `B${String(i + 1).padStart(3, '0')},Clase ${i + 1}`)].join('\n') + '\n');
execFileSync(zemo, ['import', '--data', gateway.data, 'IND', extra], { stdio: ['ignore', 'ignore', 'inherit'] });
addUser(gateway.data, 'gestor', 'ADM', password);
addUser(gateway.data, 'consulta', 'ADM', password);
// The user's own grant wins over the group's: classes may be added and changed, not deleted.
const admin = (...args) => execFileSync(zemo, ['admin', '--data', gateway.data, ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
admin('grant', '--user', 'consulta', '--procedure', 'qel020', '--add', '--change');
// A control rule: the class's key is disabled when a class is changed.
admin('rules', 'set', '--procedure', 'qel020f', '--control', '?IND:INDICE', '--group', 'ADM', '--rule', '2D');
admin('rules', 'flag', '--procedure', 'qel020f', '1');

const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);
const classes = () => execFileSync(zemo, ['export', '--data', gateway.data, 'IND']).toString();

async function signOn(user) {
  await page.goto(`${gateway.url}/`);
  await page.fill('#user', user);
  await page.fill('#password', password);
  await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
  await page.waitForSelector('#menubar .menu');
}

async function openClasses() {
  await page.keyboard.press('Alt+g');
  await page.keyboard.press('c');
  const win = page.locator('.window', { hasText: 'Clases de AEAx' }).first();
  await win.locator('.list tbody tr').first().waitFor();
  return win;
}

const highlighted = (win) => win.locator('.list tr.highlighted td').first();
async function expectHighlighted(win, code) {
  await page.waitForFunction(([id, text]) => {
    const cell = document.querySelector(`.window[data-window="${id}"] .list tr.highlighted td`);
    return cell && cell.textContent.trim() === text;
  }, [await win.getAttribute('data-window'), code]);
  assert.equal((await highlighted(win).textContent()).trim(), code);
}

async function closeWindow(win) {
  await win.locator('button[data-name="?Close"]').click();
  await win.waitFor({ state: 'detached' });
}

async function crafted(message) {
  await page.evaluate((m) => globalThis.zemo.send(m), message);
}

const failed = await run([
  ['the class list pages with the keys, and the locator positions it', async () => {
    await signOn('gestor');
    const win = await openClasses();
    await expectHighlighted(win, 'A001');
    await win.locator('.list').focus();
    await page.keyboard.press('End');
    await expectHighlighted(win, 'B030');
    await page.keyboard.press('Home');
    await expectHighlighted(win, 'A001');
    await page.keyboard.press('ArrowDown');
    await expectHighlighted(win, 'A002');
    // The tab sheet drawn over the list does not take its clicks.
    await win.locator('.list tr', { hasText: 'A003' }).click();
    await expectHighlighted(win, 'A003');
    await page.keyboard.press('ArrowUp');
    await expectHighlighted(win, 'A002');
    // The first PgDn goes to the foot of the page, the next one to the foot of the next page.
    await page.keyboard.press('PageDown');
    await expectHighlighted(win, 'B004');
    await page.keyboard.press('PageDown');
    await expectHighlighted(win, 'B014');
    await page.keyboard.press('ArrowDown');
    await expectHighlighted(win, 'B015');
    await page.keyboard.press('PageUp');
    await page.keyboard.press('PageUp');
    await page.keyboard.press('PageUp');
    await expectHighlighted(win, 'A001');
    // Keys pressed faster than the session answers: each move shows at once, and a late answer to
    // an earlier key never puts the highlight back; the session ends on the same row.
    await win.locator('.list').evaluate((list) => {
      globalThis.zemoSeen = [];
      new MutationObserver(() => {
        const cell = list.querySelector('tr.highlighted td');
        if (cell) globalThis.zemoSeen.push(cell.textContent.trim());
      }).observe(list, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    for (let i = 0; i < 15; i++) await page.keyboard.press('ArrowDown');
    await expectHighlighted(win, 'B010');
    const locator = win.locator('input[data-name="?IND:INDICE"]');
    await page.waitForFunction((input) => input.value.trim() === 'B010', await locator.elementHandle());
    const seen = await page.evaluate(() => globalThis.zemoSeen);
    assert.ok(seen.length >= 15, `every press showed a move: ${seen}`);
    seen.forEach((code, i) => assert.ok(i === 0 || code >= seen[i - 1], `the highlight stepped back: ${seen}`));
    await locator.fill('B017');
    await locator.press('Tab');
    await expectHighlighted(win, 'B017');
    await closeWindow(win);
  }],
  ['the policies browse lists the AEAx entries of the highlighted policy', async () => {
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('p');
    const win = page.locator('.window', { hasText: 'Polizas de Seguros' }).first();
    const policies = win.locator('.list').first();
    const entries = win.locator('.list').nth(1);
    await policies.locator('tbody tr').first().waitFor();
    // The entries each policy has, from the database: "INDICE,NRO_POLIZA,..." lines.
    const stored = execFileSync(zemo, ['export', '--data', gateway.data, 'PIN']).toString();
    const entriesOf = (policy) => [...stored.matchAll(/^(\S{4}),([^,\n]+),/gm)]
      .filter((m) => m[2] === policy).map((m) => m[1]).sort();
    await policies.focus();
    for (let i = 0; i < 3; i++) {
      const policy = (await policies.locator('tr.highlighted td').first().textContent()).trim();
      const expected = entriesOf(policy);
      await page.waitForFunction(([el, want]) => {
        const codes = [...el.querySelectorAll('tbody tr td:first-child')].map((td) => td.textContent.trim());
        return JSON.stringify(codes) === JSON.stringify(want);
      }, [await entries.elementHandle(), expected]);
      await page.keyboard.press('ArrowDown');
    }
    await closeWindow(win);
  }],
  ['the policy form looks up an unknown broker in a window over it, and the choice fills the field', async () => {
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('p');
    const browse = page.locator('.window', { hasText: 'Polizas de Seguros' }).first();
    await browse.locator('.list tbody tr').first().waitFor();
    await browse.locator('button[data-name="?Insert:3"]').click();
    const form = page.locator('.window:has(button[data-name="?CallLookup"])');
    const broker = form.locator('input[data-name="?POL:CORREDOR"]');
    await broker.waitFor();
    await broker.click();
    await page.keyboard.type('NO-EXISTE');
    await page.keyboard.press('Tab');
    const lookup = page.locator('.window', { hasText: 'Seleccionar Tercero por Categoria' }).first();
    await lookup.locator('.list tbody tr').first().waitFor();
    // One thread, one window taking input: the form waits under its lookup.
    assert.ok(await form.evaluate((el) => el.inert), 'the form is blocked while the lookup is open');
    const chosen = (await lookup.locator('.list tr.highlighted td').nth(1).textContent()).trim();
    assert.ok(chosen, 'a partner is highlighted');
    await lookup.locator('button[data-name="?Select"]').click();
    await lookup.waitFor({ state: 'detached' });
    await page.waitForFunction(([input, want]) => input.value.trim() === want, [await broker.elementHandle(), chosen]);
    const policies = () => execFileSync(zemo, ['export', '--data', gateway.data, 'POL']).toString();
    const before = policies();
    await form.locator('button[data-name="?Cancel"]').click();
    await form.waitFor({ state: 'detached' });
    assert.equal(policies(), before, 'a cancelled form stores nothing');
    await closeWindow(browse);
  }],
  ['the help button and the help menu show their pages', async () => {
    const win = await openClasses();
    await win.locator('button[data-name="?Help"]').click();
    await page.waitForSelector('#helppanel:not([hidden]) h1');
    assert.equal(await page.textContent('#helppanel h1'), 'Clases de AEAx');
    await page.click('#helppanel a[href="index.html"]');
    await page.waitForSelector('#helppanel[data-page="index"]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    await closeWindow(win);
    const item = async (menu, name) => {
      await page.click(`#menubar .menu[data-name="${menu}"] > button`);
      await page.click(`.menu-item[data-name="${name}"]`);
    };
    await item('?AYUDA', '?HELPSEARCH');
    await page.waitForSelector('#helppanel[data-page="buscar"]:not([hidden])');
    await item('?FILEMENU', '?PRINTSETUP');
    await page.waitForSelector('#helppanel[data-page="printsetup"]:not([hidden])');
    assert.match(await page.textContent('#helppanel'), /cuadro de impresión del navegador/);
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
  }],
  ['a moved window opens again where it was left', async () => {
    let win = await openClasses();
    const title = win.locator('.titlebar span');
    const box = await title.boundingBox();
    await page.mouse.move(box.x + 5, box.y + 5);
    await page.mouse.down();
    await page.mouse.move(box.x + 205, box.y + 125, { steps: 4 });
    await page.mouse.up();
    const left = await win.evaluate((el) => el.offsetLeft);
    const top = await win.evaluate((el) => el.offsetTop);
    assert.ok(left > 150 && top > 100, `the window was moved (${left}, ${top})`);
    await closeWindow(win);
    // The place is kept in the user's own settings file, in dialog units, once the screen has ended
    // (a moment after its window is gone).
    const unit = await page.evaluate(async () => (await import('/text.js')).unitX);
    const keptX = new RegExp(`^X\\s*=\\s*${Math.round(left / unit)}\\s*$`, 'm');
    let section = null;
    for (let tries = 0; tries < 100 && !keptX.test(section?.[1] ?? ''); tries++) {
      if (tries) await page.waitForTimeout(50);
      const own = path.join(gateway.data, 'usuarios', 'gestor.INI');
      section = fs.existsSync(own) && fs.readFileSync(own, 'latin1').match(/^\[qel020\]$([^[]*)/im);
    }
    assert.ok(section, 'the browse has its section in the user\'s own settings');
    assert.doesNotMatch(fs.readFileSync(path.join(gateway.data, 'ZEMO.INI'), 'latin1'), /^\[qel020\]/im,
      'one user\'s move is not everyone\'s');
    assert.match(section[1], keptX, `its x is kept (${section[1].trim()})`);
    win = await openClasses();
    assert.ok(Math.abs(await win.evaluate((el) => el.offsetLeft) - left) <= 2, 'the same left');
    assert.ok(Math.abs(await win.evaluate((el) => el.offsetTop) - top) <= 2, 'the same top');
    await closeWindow(win);
  }],
  ['a class is inserted with the keyboard only and highlighted in the list', async () => {
    // The mouse is kept off the menu bar, so that no menu opens under it in the screenshot.
    await page.mouse.move(1000, 700);
    const win = await openClasses();
    await win.locator('.list').focus();
    await page.keyboard.press('Alt+i');
    const form = page.locator('.window:has(input[data-name="?IND:DESCRIPCION"])');
    await form.waitFor();
    assert.equal(await page.locator('#menubar .menu.open').count(), 0, 'the button took Alt+I, no menu opened');
    await page.waitForFunction(() => document.activeElement?.dataset.name === '?IND:INDICE');
    await page.keyboard.type('C100');
    await page.keyboard.press('Tab');
    await page.keyboard.type('Clase añadida a mano');
    fs.mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: path.join(artifacts, 'frame-browse-form.png') });
    await page.keyboard.press('Enter');
    await form.waitFor({ state: 'detached' });
    await expectHighlighted(win, 'C100');
    assert.match(classes(), /^C100,Clase añadida a mano$/m);
  }],
  ['a crafted change of a disabled entry changes nothing', async () => {
    const win = page.locator('.window', { hasText: 'Clases de AEAx' }).first();
    await win.locator('.list').focus();
    await page.keyboard.press('Alt+c');
    const form = page.locator('.window:has(input[data-name="?IND:DESCRIPCION"])');
    await form.waitFor();
    const key = form.locator('input[data-name="?IND:INDICE"]');
    // The control rules are applied once the window is open, so they may arrive just after it.
    await page.waitForFunction((input) => input.disabled, await key.elementHandle(), { timeout: 5000 })
      .catch(() => {});
    assert.ok(await key.isDisabled(), 'the key of a class cannot be changed');
    const before = classes();
    await crafted({ type: 'accept', window: Number(await form.getAttribute('data-window')),
      control: Number(await key.getAttribute('data-control')), value: 'ZZZZ' });
    // The refusal is the form's: its own status bar says why.
    await form.locator('.winstatus span.refused').waitFor();
    assert.match(await form.locator('.winstatus span.refused').textContent(), /deshabilitado/);
    await form.locator('button[data-name="?OK"]').click();
    await form.waitFor({ state: 'detached' });
    assert.equal(classes(), before);
    await closeWindow(win);
  }],
  ['a user without the delete right sees no "Borrar", and a crafted press deletes nothing', async () => {
    await Promise.all([page.waitForNavigation(), page.click('#signoff button')]);
    await signOn('consulta');
    const win = await openClasses();
    const remove = win.locator('button[data-name="?Delete:3"]');
    assert.ok(!(await remove.isVisible()), 'no delete button');
    const before = classes();
    await crafted({ type: 'accept', window: Number(await win.getAttribute('data-window')),
      control: Number(await remove.getAttribute('data-control')) });
    const refusal = win.locator('.winstatus span.refused');
    await refusal.waitFor();
    assert.match(await refusal.textContent(), /no está visible/);
    await crafted({ type: 'action', window: Number(await win.getAttribute('data-window')),
      control: Number(await win.locator('.list').getAttribute('data-control')), action: 'delete' });
    await page.waitForFunction((id) => /acción no está disponible/
      .test(document.querySelector(`.window[data-window="${id}"] .winstatus span.refused`)?.textContent),
    await win.getAttribute('data-window'));
    assert.equal(await page.locator('.window:has(input[data-name="?IND:DESCRIPCION"])').count(), 0);
    assert.equal(classes(), before);
    await closeWindow(win);
  }],
]);

await finish(chrome, gateway, failed);
