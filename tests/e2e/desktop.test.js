// The desktop as a daily user works it, on the demo data with the Spanish texts: windows that
// cascade and stay on the page, Ctrl+F6, message boxes
// answered from the keyboard, the help panel closed by Esc without closing the window under it, F1,
// a sheet's tabs changed with Ctrl+PgDn and Ctrl+Tab, list accelerators and the Insert and Delete
// keys acting on the focused list, and a locator that selects its text and leads to its list.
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
    await locator.click();
    assert.equal(await locator.evaluate((el) => el.value.slice(el.selectionStart, el.selectionEnd)), await locator.inputValue(),
      'the whole text is selected');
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
