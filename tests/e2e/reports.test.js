// The reports in the browser on the demo data: each opens from the "Informes" menu, the expiry
// report's tabs carry their counts and follow a new date, a report prints as a page of its own
// (its caption, date, then every band under its heading with all its rows, a page break between
// bands, without the window's buttons) through the print dialog, and the policies browse draws an
// expired policy and one expiring soon in styles of their own, with the tooltip saying which.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { addUser, artifacts, browser, finish, run, startGateway, zemo } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Clave de informes 2026';
execFileSync(zemo, ['demo', '--data', gateway.data], { stdio: ['ignore', 'ignore', 'inherit'] });
addUser(gateway.data, 'informes', 'ADM', password);

const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);

async function openReport(item, caption) {
  await page.click('#menubar .menu[data-name="?INFORMES"] > button');
  await page.click(`.menu.open .menu-item[data-name="${item}"]`);
  const win = page.locator('.window', { has: page.locator('.titlebar', { hasText: caption }) }).first();
  await win.waitFor();
  return win;
}

async function closeWindow(win) {
  await win.locator('button[data-name="?Close"]').click();
  await win.waitFor({ state: 'detached' });
}

const headers = (win, list = '?BROWSE:1') => win.locator(`.list[data-name="${list}"] thead th`).allTextContents();
const tabs = (win) => win.locator('.tabs button').allTextContents();

const failed = await run([
  ['the expiry report counts each band in its tab and reads again for a new date', async () => {
    await page.goto(`${gateway.url}/`);
    await page.fill('#user', 'informes');
    await page.fill('#password', password);
    await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
    await page.waitForSelector('#menubar .menu');
    assert.match(await page.textContent('#statusbar span'), /^\d+ pólizas? vencen? en los próximos 30 días; \d+ vencidas?$/);
    const win = await openReport('?INFORMESVENCIMIENTOS', 'Vencimientos');
    assert.deepEqual(await headers(win), ['No. Poliza', 'Fecha de Vencimiento', 'Días', 'Corredor de Seguros',
      'Compañia de Seguros', 'Tipo de Poliza', 'Equipos', 'Valor Asegurado']);
    const counted = /^(Vencidas|Hasta 30 días|31 a 60 días|61 a 90 días) \((\d+)\)$/;
    for (const tab of await tabs(win)) assert.match(tab, counted);
    fs.mkdirSync(artifacts, { recursive: true });
    await win.screenshot({ path: path.join(artifacts, 'reports.png') });
    // Long before the demo's policies, none has expired.
    const date = win.locator('input[data-name="?REP:FECHA"]');
    await date.fill('01.01.2000');
    await date.press('Tab');
    await page.waitForFunction((id) => document.querySelector(`.window[data-window="${id}"] .tabs button`)?.textContent === 'Vencidas (0)',
      await win.getAttribute('data-window'));
    assert.equal(await win.locator('.list tbody tr').count(), 0);
    await date.fill('01.01.2030');
    await date.press('Tab');
    await page.waitForFunction((id) => /^Vencidas \([1-9]\d*\)$/.test(document.querySelector(`.window[data-window="${id}"] .tabs button`)?.textContent),
      await win.getAttribute('data-window'));
    await win.locator('.list tbody tr').first().waitFor();
  }],
  ['a report prints every band with all its rows as a page of its own', async () => {
    const win = page.locator('.window', { has: page.locator('.titlebar', { hasText: 'Vencimientos' }) }).first();
    await page.evaluate(() => { window.print = () => { globalThis.printed = true; }; });
    await win.locator('button[data-name="?Print"]').click();
    await page.waitForFunction(() => globalThis.printed === true);
    const sheet = page.locator('#print-page');
    assert.equal(await sheet.locator('h1').textContent(), 'Vencimientos');
    assert.deepEqual(await sheet.locator('.print-facts span').allTextContents(), ['Fecha: 01.01.2030']);
    const bandTabs = await tabs(win);
    assert.deepEqual(await sheet.locator('.print-list h2').allTextContents(), bandTabs, 'every band, under its tab\'s text');
    const sections = sheet.locator('.print-list');
    for (let band = 0; band < bandTabs.length; ++band) {
      const count = Number(/\((\d+)\)$/.exec(bandTabs[band])[1]);
      assert.equal(await sections.nth(band).locator('tbody tr').count(), count, `all the rows of ${bandTabs[band]}`);
      assert.equal(await sections.nth(band).locator('thead th').first().textContent(), 'No. Poliza');
    }
    assert.equal(await sheet.locator('button, input').count(), 0, 'no window chrome on the page');
    await page.emulateMedia({ media: 'print' });
    assert.ok(await sheet.isVisible(), 'printed, the page shows');
    assert.ok(!(await page.locator('#desktop').isVisible()), 'and nothing else');
    assert.equal(await sections.nth(1).evaluate((s) => getComputedStyle(s).breakBefore), 'page', 'a page break between bands');
    assert.equal(await sections.nth(0).evaluate((s) => getComputedStyle(s).breakBefore), 'auto');
    await page.emulateMedia({ media: 'screen' });
    assert.ok(!(await sheet.isVisible()), 'on screen the page stays out of sight');
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    assert.equal(await sheet.count(), 0, 'the page goes once the dialog closes');
    await closeWindow(win);
  }],
  ['the coverage reports open from the menu with their columns', async () => {
    const reports = [
      ['?INFORMESSINCOBERTURA', 'Equipos sin Cobertura', '?BROWSE:1', 'Localización'],
      ['?INFORMESDOBLECOBERTURA', 'Equipos con Doble Cobertura', '?BROWSE:1', 'Valor Asegurado'],
      ['?INFORMESVALORASEGURADO', 'Valor Asegurado', '?BROWSE:1', 'Valor Asegurado'],
    ];
    for (const [item, caption, list, last] of reports) {
      const win = await openReport(item, caption);
      assert.equal((await headers(win, list)).at(-1), last, caption);
      assert.match(await win.locator('input[data-name="?REP:FECHA"]').inputValue(), /^\d\d\.\d\d\.\d{4}$/, 'today by default');
      await closeWindow(win);
    }
    const win = await openReport('?INFORMESVALORASEGURADO', 'Valor Asegurado');
    await win.locator('.tabs button', { hasText: 'Por Compañia de Seguros' }).click();
    await win.locator('.list[data-name="?LIST"] tbody tr').first().waitFor();
    assert.deepEqual(await headers(win, '?LIST'), ['Compañia de Seguros', 'Razón Social', 'Polizas', 'Equipos', 'Valor Asegurado']);
    await closeWindow(win);
  }],
  ['the policies browse draws expired and soon expiring policies in styles of their own', async () => {
    await page.mouse.move(1200, 780);
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('p');
    const win = page.locator('.window', { hasText: 'Polizas de Seguros' }).first();
    await win.locator('.list tbody tr').first().waitFor();
    const rows = await win.locator('.list').first().locator('tbody tr').evaluateAll((trs) => trs.map((tr) => ({
      tip: tr.title,
      classes: [...tr.classList].filter((c) => c.startsWith('row-')),
      background: getComputedStyle(tr.cells[1]).backgroundColor,
      highlighted: tr.classList.contains('highlighted'),
    })));
    const wanted = (tip) => (tip === 'Póliza vencida' ? ['row-expired'] : /^Vence /.test(tip) ? ['row-expiring'] : []);
    for (const row of rows) assert.deepEqual(row.classes, wanted(row.tip), `a row whose tooltip says "${row.tip}"`);
    const plain = rows.find((r) => !r.classes.length && !r.highlighted);
    const expired = rows.find((r) => r.classes[0] === 'row-expired' && !r.highlighted);
    assert.ok(expired, 'the demo data has expired policies on the first page');
    if (plain) assert.notEqual(expired.background, plain.background, 'the style is drawn');
    await closeWindow(win);
  }],
]);

await finish(chrome, gateway, failed);
