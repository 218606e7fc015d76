// The desktop as a daily user works it, on the demo data with the Spanish texts: windows that
// cascade and stay on the page, Ctrl+F6, message boxes
// answered from the keyboard, the help panel closed by Esc without closing the window under it, F1,
// a sheet's tabs changed with Ctrl+PgDn and Ctrl+Tab, list accelerators and the Insert and Delete
// keys acting on the focused list, a locator that selects its text and leads to its list, a list's
// scrollbar, the calendar from the keyboard, and a list wider than its window scrolled sideways.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addUser, artifacts, browser, finish, run, startGateway, zemo } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Escritorio seguro 2026';
execFileSync(zemo, ['demo', '--data', gateway.data, '--language', 'es'], { stdio: ['ignore', 'ignore', 'inherit'] });
addUser(gateway.data, 'diario', 'ADM', password);
// A place kept far off the page, as a window dragged away on a bigger screen leaves it.
fs.mkdirSync(path.join(gateway.data, 'usuarios'), { recursive: true });
fs.writeFileSync(path.join(gateway.data, 'usuarios', 'diario.INI'), '[qel015]\nX=4000\nY=3000\nWidth=244\nHeight=198\n');
const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);
const table = (name) => execFileSync(zemo, ['export', '--data', gateway.data, name]).toString();
fs.mkdirSync(artifacts, { recursive: true });
const shot = (name) => page.screenshot({ path: path.join(artifacts, `${name}.png`) });

async function signOn() {
  await page.goto(`${gateway.url}/`);
  await page.fill('#user', 'diario');
  await page.fill('#password', password);
  await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
  await page.waitForSelector('#menubar .menu');
}

// Opens a screen from the menu and waits for its list's rows (or, `empty`, for the list alone).
async function open(keys, caption, empty = false) {
  await page.mouse.move(1200, 780);
  // "ñ" has no key of its own on the keyboard Playwright drives: its item is clicked instead.
  for (const key of keys) {
    if (key === 'ñ') await page.locator('.menu.open .menu-item', { has: page.locator('u.key', { hasText: 'ñ' }) }).click();
    else await page.keyboard.press(key);
  }
  const win = page.locator('.window', { hasText: caption }).first();
  await win.locator(empty ? '.list' : '.list tbody tr').first().waitFor();
  return win;
}

async function closeWindow(win) {
  await win.locator('button[data-name="?Close"]').click();
  await win.waitFor({ state: 'detached' });
}

const focusedName = () => page.evaluate(() => document.activeElement?.dataset.name ?? '');
const caption = (win) => win.locator('.titlebar span').first().textContent();
const box = () => page.locator('.msgbox');

const failed = await run([
  ['new windows cascade, a place off the page comes back inside, and Ctrl+F6 and a click bring a window to front', async () => {
    await signOn();
    const classes = await open(['Alt+g', 'c'], 'Clases de AEAx');
    const policies = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    const types = await open(['Alt+g', 't'], 'Tipos de Polizas');
    const place = (win) => win.evaluate((el) => [el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight]);
    const [cx, cy] = await place(classes);
    const [px, py] = await place(policies);
    assert.ok(px > cx && py > cy, `the second window opens a step from the first (${cx},${cy} / ${px},${py})`);
    const desktop = await page.locator('#desktop').evaluate((el) => [el.clientWidth, el.clientHeight]);
    const [tx, ty, tw, th] = await place(types);
    assert.ok(tx >= 0 && ty >= 0 && tx + tw <= desktop[0] && ty + th <= desktop[1],
      `the kept place off the page is brought inside (${tx},${ty} ${tw}x${th} in ${desktop})`);
    const menu = await page.locator('#menubar').boundingBox();
    for (const win of [classes, policies, types]) {
      assert.ok((await win.boundingBox()).y >= menu.y + menu.height, 'no window covers the menu');
    }
    await shot('desktop-cascade');
    const front = () => page.evaluate(() => [...document.querySelectorAll('.window')]
      .sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex))[0].dataset.window);
    const idOf = (win) => win.getAttribute('data-window');
    assert.equal(await front(), await idOf(types));
    await page.keyboard.press('Control+F6');
    assert.equal(await front(), await idOf(classes), 'Ctrl+F6 brings the window at the back to the front');
    await page.keyboard.press('Control+F6');
    assert.equal(await front(), await idOf(policies));
    await types.locator('.titlebar').click();
    assert.equal(await front(), await idOf(types), 'a click brings a window to the front');
    for (const win of [types, policies, classes]) await closeWindow(win);
  }],
  ['a delete is confirmed or refused from the keyboard, and Esc closes a box with only Aceptar', async () => {
    const win = await open(['Alt+g', 'c'], 'Clases de AEAx');
    const before = table('IND');
    await win.locator('.list').focus();
    await page.keyboard.press('Delete');
    const form = page.locator('.window:has(input[data-name="?IND:DESCRIPCION"])');
    await form.waitFor();
    await page.keyboard.press('Enter');
    await box().waitFor();
    assert.equal(await box().locator('.titlebar').textContent(), 'Borrar registro');
    assert.deepEqual(await box().locator('button u.key').allTextContents(), ['S', 'N'], 'each answer has its letter');
    await shot('message-box');
    // Arrows move between the buttons, wrapping.
    const focusedButton = () => page.evaluate(() => document.activeElement?.dataset.button);
    const first = await focusedButton();
    await page.keyboard.press('ArrowRight');
    assert.notEqual(await focusedButton(), first);
    await page.keyboard.press('ArrowRight');
    assert.equal(await focusedButton(), first);
    await page.keyboard.press('n');
    await box().waitFor({ state: 'detached' });
    await page.keyboard.press('Enter');
    await box().waitFor();
    await page.keyboard.press('Escape');
    await box().waitFor({ state: 'detached' });
    assert.equal(table('IND'), before, 'answered No twice: nothing deleted');
    assert.equal(await form.count(), 1, 'the form is still open');
    await form.locator('button[data-name="?Cancel"]').click();
    await form.waitFor({ state: 'detached' });

    // A class that exists already: the error box has only Aceptar, and Esc closes it.
    await win.locator('.list').focus();
    await page.keyboard.press('Insert');
    await form.locator('.titlebar span', { hasText: 'Agregando' }).waitFor({ timeout: 5000 }).catch(() => {});
    assert.equal(await caption(form), 'Agregando un registro de IND', 'the action message in Spanish');
    await page.waitForFunction(() => document.activeElement?.dataset.name === '?IND:INDICE');
    await page.keyboard.type('A001');
    await page.keyboard.press('Tab');
    await page.keyboard.type('Repetida');
    await page.keyboard.press('Enter');
    await box().waitFor();
    assert.equal(await box().locator('.titlebar').textContent(), 'Agregando un registro de IND',
      'the box is captioned like its window, not with the procedure name');
    await page.keyboard.press('Escape');
    await box().waitFor({ state: 'detached' });
    await form.locator('button[data-name="?Cancel"]').click();
    await form.waitFor({ state: 'detached' });
    assert.equal(table('IND'), before);
    await closeWindow(win);
  }],
  ['F1 shows the focused window\'s topic and Esc closes the help, not the window under it', async () => {
    const win = await open(['Alt+g', 'c'], 'Clases de AEAx');
    await win.locator('.list').focus();
    await page.keyboard.press('F1');
    await page.waitForSelector('#helppanel:not([hidden])[data-page="qel020"]');
    // The focus goes back to the window, and Esc still closes only the panel.
    await win.locator('.list tbody tr').first().click();
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    await page.waitForTimeout(200);
    assert.equal(await win.count(), 1, 'the window stays open');
    await closeWindow(win);
  }],
  ['a sheet\'s tabs change with Ctrl+PgDn, Ctrl+PgUp, Ctrl+Tab and Ctrl+Shift+Tab', async () => {
    const win = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    await win.locator('.list').first().focus();
    const chosen = () => win.locator('.sheet[data-name="?CURRENTTAB"] .tabs button.chosen').textContent();
    assert.equal(await chosen(), 'Por Poliza');
    const steps = [['Control+PageDown', 'Por Vencimiento'], ['Control+Tab', 'Por Corredor'],
      ['Control+Shift+Tab', 'Por Vencimiento'], ['Control+PageUp', 'Por Poliza'],
      ['Control+PageUp', 'Por Tipo de Poliza'], ['Control+PageDown', 'Por Poliza']];
    const id = await win.getAttribute('data-window');
    for (const [key, tab] of steps) {
      await page.keyboard.press(key);
      await page.waitForFunction(([w, want]) => document.querySelector(
        `.window[data-window="${w}"] .sheet[data-name="?CURRENTTAB"] .tabs button.chosen`)?.textContent === want, [id, tab]);
    }
    await closeWindow(win);
  }],
  ['the lower list\'s accelerators and Insert act on the lower list, the upper one\'s on the upper', async () => {
    const win = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    const upper = win.locator('.list').first();
    const lower = win.locator('.list').nth(1);
    await lower.locator('tbody tr').first().waitFor();
    const form = page.locator('.window:has(button[data-name="?OK"])');
    const cases = [
      [() => lower.locator('tbody tr').first().click(), 'Alt+i', 'Agregando un registro de PIN'],
      [() => lower.focus(), 'Insert', 'Agregando un registro de PIN'],
      [() => upper.focus(), 'Alt+i', 'Agregando un registro de POL'],
      [() => upper.focus(), 'Insert', 'Agregando un registro de POL'],
    ];
    for (const [focus, key, expected] of cases) {
      await focus();
      await page.keyboard.press(key);
      // The window opens with its definition's caption; the action message follows at once.
      await form.locator('.titlebar span', { hasText: expected }).waitFor({ timeout: 5000 }).catch(() => {});
      assert.equal(await caption(form), expected, key);
      await form.locator('button[data-name="?Cancel"]').click();
      await form.waitFor({ state: 'detached' });
    }
    await closeWindow(win);
  }],
  ['a locator selects its text when clicked, and Tab goes from it to its list', async () => {
    const win = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    const locator = win.locator('input[data-name="?POL:NRO_POLIZA"]');
    await locator.click();
    await page.keyboard.type('POL-2025');
    assert.equal(await locator.inputValue(), 'POL-2025', 'a click selects the text shown, so typing replaces it');
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(), '?BROWSE:1', 'Tab leads to the list, not to "Salir"');
    // The session answers the Tab with the highlighted row's key in the locator, as a user sees it
    // before clicking there again.
    await page.waitForFunction((el) => el.value !== 'POL-2025', await locator.elementHandle(), { timeout: 5000 });
    await locator.click();
    // Once in, the whole text is selected.
    await page.waitForFunction((el) => el.value !== 'POL-2025' && el.selectionStart === 0 && el.selectionEnd === el.value.length,
      await locator.elementHandle(), { timeout: 5000 })
      .catch(async () => assert.fail(`the whole text is selected: ${await locator.evaluate((el) => [el.value, el.selectionStart, el.selectionEnd])}`));
    await page.keyboard.type('POL-2027');
    assert.equal(await locator.inputValue(), 'POL-2027', 'what is typed replaces the last search');
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(), '?BROWSE:1');
    // The list stands on the first policy at or after what was typed.
    const numbers = [...table('POL').matchAll(/^(POL-[^,]+),/gm)].map((m) => m[1]).sort();
    const wanted = numbers.find((n) => n >= 'POL-2027') ?? numbers.at(-1);
    await page.waitForFunction(([el, want]) => el.querySelector('tr.highlighted td')?.textContent.trim() === want,
      [await win.locator('.list').first().elementHandle(), wanted]);
    await closeWindow(win);
  }],
  ['the equipment list shows the department and the area of each location, and the whole of it on hover', async () => {
    const win = await open(['Alt+p', 'e'], 'Equipos Polizas de Seguro');
    const first = win.locator('.list').first().locator('tbody tr').first();
    const number = (await first.locator('td').first().textContent()).trim();
    const stored = table('MAQ').split('\n');
    const header = stored[0].split(',');
    const machine = stored.map((line) => line.split(',')).find((f) => f[header.indexOf('NRO_MAQUINA')] === number);
    const location = machine[header.indexOf('AREA')];
    assert.match(location, /^\d\d [A-Z]{3} /, 'the demo data uses the documented form');
    const cells = (await first.locator('td').allTextContents()).map((t) => t.trim());
    assert.deepEqual(cells.slice(2, 4), [location.slice(0, 2), location.slice(3, 6)]);
    assert.equal(await first.getAttribute('title'), `Localización: ${location}`);
    await shot('equipment-policies');
    await closeWindow(win);
  }],
  ['a list\'s scrollbar shows where its page stands: the track pages, the thumb drags there and the wheel scrolls', async () => {
    const win = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    const list = win.locator('.list').first();
    const numbers = [...table('POL').matchAll(/^(POL-[^,]+),/gm)].map((m) => m[1]).sort();
    const rows = await list.locator('tbody tr').count();
    assert.ok(numbers.length > 2 * rows, `the demo's policies fill more than two pages (${numbers.length} of ${rows})`);
    const bar = list.locator('.list-bar');
    const thumb = list.locator('.list-thumb');
    const shown = () => list.evaluate((el) => [...el.querySelectorAll('tbody tr')].map((tr) => tr.cells[0].textContent.trim()));
    const firstIs = async (number, what) => {
      await page.waitForFunction(([el, n]) => el.querySelector('tbody tr td')?.textContent.trim() === n,
        [await list.elementHandle(), number]).catch(async () => assert.fail(`${what}: ${(await shown())[0]} for ${number}`));
    };
    const geometry = async () => {
      const track = await bar.boundingBox();
      const box = await thumb.boundingBox();
      return { track, box, top: box.y - track.y, bottom: track.y + track.height - (box.y + box.height) };
    };
    let g = await geometry();
    assert.ok(g.top <= 1 && g.box.height < g.track.height / 2, `the first page: the thumb at the top (${JSON.stringify(g)})`);
    await shot('list-scrollbar');
    // A press below the thumb is PgDn: the page after this one.
    await page.mouse.click(g.track.x + g.track.width / 2, g.track.y + g.track.height - 3);
    await firstIs(numbers[rows], 'a press below the thumb shows the next page');
    g = await geometry();
    assert.ok(g.top > 1 && g.bottom > 1, `the thumb left the top and not reached the bottom (${JSON.stringify(g)})`);
    await page.mouse.click(g.track.x + g.track.width / 2, g.track.y + 2);
    await firstIs(numbers[0], 'a press above the thumb shows the page before');
    const drag = async (to) => {
      const { track, box } = await geometry();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2, track.y + to * track.height, { steps: 4 });
      await page.mouse.up();
    };
    await drag(1.2);
    await firstIs(numbers[numbers.length - rows], 'the thumb dragged to the bottom shows the last page');
    g = await geometry();
    assert.ok(g.bottom <= 1, `the thumb at the bottom (${JSON.stringify(g)})`);
    await drag(0.5);
    // A list this short is counted: half way is half of the rows before its last page, to a row.
    const middle = Math.round((numbers.length - rows) / 2);
    await page.waitForFunction(([el, near]) => near.includes(el.querySelector('tbody tr td')?.textContent.trim()),
      [await list.elementHandle(), numbers.slice(middle - 1, middle + 2)])
      .catch(async () => assert.fail(`the thumb let go half way: ${(await shown())[0]}, not ${numbers[middle]}`));
    g = await geometry();
    assert.ok(g.top > 1 && g.bottom > 1, `the thumb stands between the ends (${JSON.stringify(g)})`);
    await drag(-0.2);
    await firstIs(numbers[0], 'the thumb dragged to the top shows the first page');
    assert.equal(await focusedName(), '?BROWSE:1', 'the bar leaves the focus on its list');
    // The wheel moves the highlight a row a turn, and the rows once it stands on the last one.
    const box = await list.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    for (let turn = 0; turn < rows + 1; turn++) {
      await page.mouse.wheel(0, 100);
      await page.waitForTimeout(30);
    }
    await firstIs(numbers[2], 'the wheel scrolled the list past its first page');
    await closeWindow(win);
  }],
  ['the calendar opens beside its button with the focus on the date, moves with the keys, Enter picks and Esc cancels', async () => {
    const win = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    await win.locator('.list').first().focus();
    await page.keyboard.press('Alt+c'); // Cambiar, of the policies list
    const form = page.locator('.window:has(button[data-name="?Button7"])');
    const start = form.locator('input[data-name="?POL:F_INICIO"]');
    await start.waitFor();
    await page.waitForFunction((el) => /^\d\d\.\d\d\.\d{4}$/.test(el.value), await start.elementHandle());
    const [d, m, y] = (await start.inputValue()).split('.').map(Number);
    const calendar = page.locator('.window', { hasText: 'Calendario' });
    const button = form.locator('button[data-name="?Button7"]');
    await button.click();
    await calendar.waitFor();
    const focusedDay = () => page.waitForFunction(() => document.activeElement?.dataset.name?.startsWith('?Dia'))
      .then(() => page.evaluate(() => document.activeElement.textContent.replace(/[[\]]/g, '')));
    assert.equal(await focusedDay(), String(d), 'the focus on the day of the date');
    const b = await button.boundingBox();
    const c = await calendar.boundingBox();
    assert.ok((c.x >= b.x + b.width || c.x + c.width <= b.x) && Math.abs(c.y - b.y) <= 2,
      `beside its button, level with it (button ${JSON.stringify(b)}, calendar ${JSON.stringify(c)})`);
    await shot('calendar');
    const month = () => calendar.locator('[data-name="?Mes"]').textContent();
    const names = ['Enero', 'Febrero', 'Marzo', 'Abril', 'Mayo', 'Junio', 'Julio', 'Agosto', 'Septiembre', 'Octubre',
      'Noviembre', 'Diciembre'];
    const day = (date) => [String(date.getUTCDate()), `${names[date.getUTCMonth()]} ${date.getUTCFullYear()}`];
    let expected = new Date(Date.UTC(y, m - 1, d));
    const steps = [['ArrowRight', 1, 0], ['ArrowDown', 7, 0], ['ArrowLeft', -1, 0], ['ArrowUp', -7, 0],
      ['ArrowDown', 7, 0], ['PageDown', 0, 1], ['PageUp', 0, -1]];
    for (const [key, days, months] of steps) {
      await page.keyboard.press(key);
      if (months) {
        const next = new Date(Date.UTC(expected.getUTCFullYear(), expected.getUTCMonth() + months, 1));
        const last = new Date(Date.UTC(next.getUTCFullYear(), next.getUTCMonth() + 1, 0)).getUTCDate();
        next.setUTCDate(Math.min(expected.getUTCDate(), last));
        expected = next;
      } else {
        expected = new Date(expected.getTime() + days * 86400000);
      }
      const [text, caption] = day(expected);
      await page.waitForFunction(([t, cap]) => document.activeElement?.textContent.replace(/[[\]]/g, '') === t
        && document.querySelector('[data-name="?Mes"]')?.textContent === cap, [text, caption])
        .catch(async () => assert.fail(`${key}: ${await focusedDay()} ${await month()}, not ${text} ${caption}`));
    }
    await page.keyboard.press('Enter');
    await calendar.waitFor({ state: 'detached' });
    const picked = `${String(expected.getUTCDate()).padStart(2, '0')}.${String(expected.getUTCMonth() + 1).padStart(2, '0')}.${expected.getUTCFullYear()}`;
    await page.waitForFunction(([el, want]) => el.value === want, [await start.elementHandle(), picked]);
    await button.click();
    await calendar.waitFor();
    await focusedDay();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Escape');
    await calendar.waitFor({ state: 'detached' });
    assert.equal(await start.inputValue(), picked, 'Esc picks nothing');
    await form.locator('button[data-name="?Cancel"]').click();
    await form.waitFor({ state: 'detached' });
    await closeWindow(win);
  }],
  ['the equipment\'s policy list scrolls sideways to its last columns', async () => {
    const win = await open(['Alt+p', 'e'], 'Equipos Polizas de Seguro');
    const lower = win.locator('.list').nth(1);
    await lower.locator('tbody tr').first().waitFor();
    const rowsBox = lower.locator('.list-rows');
    const lastHeader = lower.locator('thead tr:last-child th').last();
    const inside = async () => {
      const outer = await rowsBox.boundingBox();
      const cell = await lastHeader.boundingBox();
      return cell.x >= outer.x - 1 && cell.x + cell.width <= outer.x + outer.width + 1;
    };
    const [scrollWidth, clientWidth] = await rowsBox.evaluate((el) => [el.scrollWidth, el.clientWidth]);
    assert.ok(scrollWidth > clientWidth, `the columns are wider than the list (${scrollWidth} > ${clientWidth})`);
    assert.equal(await inside(), false, 'the last column starts out of sight');
    await lower.locator('tbody tr').first().click();
    for (let step = 0; step < 40 && !(await inside()); step++) await page.keyboard.press('ArrowRight');
    assert.ok(await inside(), 'Right brings the last column into sight');
    assert.equal(await lastHeader.textContent(), 'Tipo de Poliza');
    await shot('equipment-policies-sideways');
    for (let step = 0; step < 40 && (await rowsBox.evaluate((el) => el.scrollLeft)) > 0; step++) await page.keyboard.press('ArrowLeft');
    assert.equal(await rowsBox.evaluate((el) => el.scrollLeft), 0, 'Left goes back to the first columns');
    await closeWindow(win);
  }],
  ['help: F1 after another window closed shows the topic of the window in front, and search finds topics', async () => {
    const policies = await open(['Alt+g', 'p'], 'Polizas de Seguros');
    const classes = await open(['Alt+g', 'c'], 'Clases de AEAx');
    await closeWindow(classes);
    await policies.locator('.list').first().click();
    await page.keyboard.press('F1');
    await page.waitForSelector('#helppanel:not([hidden])[data-page="qel010"]');
    const headings = await page.locator('#helppanel h2').allTextContents();
    assert.deepEqual(headings, ['Botones', 'Teclas', 'Tareas'], 'what the screen is for, its buttons, keys and tasks');
    assert.ok(await page.locator('#helppanel h3').count() > 0, 'tasks step by step');
    await page.click('#helppanel a[href="teclas.html#listas"]');
    await page.waitForSelector('#helppanel[data-page="teclas"] h2#listas');
    assert.match(page.url(), /\/app$/, 'the link opened inside the panel');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    await policies.locator('button[data-name="?Help"]').click();
    await page.waitForSelector('#helppanel:not([hidden])[data-page="qel010"]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    await page.click('#menubar .menu[data-name="?AYUDA"] > button');
    await page.click('.menu-item[data-name="?HELPSEARCH"]');
    await page.waitForSelector('#helppanel[data-page="buscar"]:not([hidden]) form.helpsearch');
    await page.fill('#helppanel form.helpsearch input', 'localizacion');
    await page.press('#helppanel form.helpsearch input', 'Enter');
    await page.waitForSelector('#helppanel .found li a');
    assert.deepEqual(await page.locator('#helppanel .found li a').allTextContents(), ['Equipos Polizas de Seguro'],
      'found without regard to accents');
    await shot('help-search');
    await page.click('#helppanel .found li a');
    await page.waitForSelector('#helppanel[data-page="dov010c"]');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helppanel', { state: 'hidden' });
    await closeWindow(policies);
  }],
  ['every screen and form shows its prompts, buttons and headers whole, without overlaps, at 100 % and 125 %', async () => {
    // What on a window is cut (its text wider than its box) or lies over another control.
    const faults = (win) => win.evaluate((el) => {
      const shown = (c) => c.offsetParent !== null && !c.classList.contains('hidden');
      const found = [];
      for (const c of el.querySelectorAll('.prompt, .string, button.ctl, .tabs button, .list th')) {
        if (shown(c) && c.textContent.trim() && c.scrollWidth > c.clientWidth + 1) found.push(`cut: ${c.textContent.trim()}`);
      }
      const boxes = [...el.querySelectorAll('.body > .ctl')]
        .filter((c) => shown(c) && !c.matches('.sheet, .group'))
        .map((c) => ({ name: c.dataset.name || c.textContent.trim(), r: c.getBoundingClientRect() }));
      for (let i = 0; i < boxes.length; i++) {
        for (let j = i + 1; j < boxes.length; j++) {
          const [a, b] = [boxes[i].r, boxes[j].r];
          if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1) {
            found.push(`overlap: ${boxes[i].name} / ${boxes[j].name}`);
          }
        }
      }
      return found;
    });
    const screens = [
      [['Alt+g', 'c'], 'Clases de AEAx', 'input[data-name="?IND:DESCRIPCION"]'],
      [['Alt+g', 't'], 'Tipos de Polizas', 'input[data-name="?TPZ:DESCRIPCION"]'],
      [['Alt+g', 'p'], 'Polizas de Seguros', 'button[data-name="?CallLookup"]'],
      [['Alt+p', 'p'], 'Polizas de Seguros por Equipos', null],
      [['Alt+p', 'e'], 'Equipos Polizas de Seguro', null],
      [['Alt+c', 'f'], 'Polizas por Fecha de Vencimiento', null],
      [['Alt+c', 'c'], 'Polizas por Corredor', null],
      [['Alt+c', 'ñ'], 'Polizas por Compañias de Seguro', null],
      [['Alt+c', 't'], 'Polizas por Tipo', null],
    ];
    const seen = [];
    for (const zoom of ['1', '1.25']) {
      await page.evaluate((z) => { document.body.style.zoom = z; }, zoom);
      for (const [keys, title, form] of screens) {
        const win = await open(keys, title, !form);
        seen.push(...(await faults(win)).map((f) => `${zoom} ${title}: ${f}`));
        if (form) {
          await win.locator('.list').first().focus();
          await page.keyboard.press('Insert');
          const update = page.locator(`.window:has(${form})`);
          await update.waitFor();
          seen.push(...(await faults(update)).map((f) => `${zoom} form of ${title}: ${f}`));
          if (zoom === '1') await shot(`form-${title.replaceAll(' ', '-')}`);
          await update.locator('button[data-name="?Cancel"]').click();
          await update.waitFor({ state: 'detached' });
        }
        if (zoom === '1') await shot(`screen-${title.replaceAll(' ', '-')}`);
        await closeWindow(win);
      }
    }
    await page.evaluate(() => { document.body.style.zoom = ''; });
    assert.deepEqual(seen, []);
  }],
]);

await finish(chrome, gateway, failed);
