// The reports in the browser on the demo data: each opens from the "Informes" menu, the expiry
// report's tabs carry their counts and follow a new date, and a report prints as a page of its own
// (its caption, date, band and columns, without the window's buttons) through the print dialog.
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
  ['a report prints as a page of its caption, date, band and columns', async () => {
    const win = page.locator('.window', { has: page.locator('.titlebar', { hasText: 'Vencimientos' }) }).first();
    await page.evaluate(() => { window.print = () => { globalThis.printed = true; }; });
    await win.locator('button[data-name="?Print"]').click();
    await page.waitForFunction(() => globalThis.printed === true);
    const sheet = page.locator('#print-page');
    assert.equal(await sheet.locator('h1').textContent(), 'Vencimientos');
    assert.deepEqual(await sheet.locator('.print-facts span').allTextContents(), ['Fecha: 01.01.2030', (await tabs(win))[0]]);
    assert.equal(await sheet.locator('thead th').first().textContent(), 'No. Poliza');
    assert.ok(await sheet.locator('tbody tr').count() > 0, 'the rows shown are printed');
    assert.equal(await sheet.locator('button, input').count(), 0, 'no window chrome on the page');
    await page.emulateMedia({ media: 'print' });
    assert.ok(await sheet.isVisible(), 'printed, the page shows');
    assert.ok(!(await page.locator('#desktop').isVisible()), 'and nothing else');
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
]);

await finish(chrome, gateway, failed);
