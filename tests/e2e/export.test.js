// Export and history in the browser on the demo data: Ctrl+E on the class list downloads every class
// as the spreadsheet CSV, the context menu offers the same, and Ctrl+H on a class just changed shows
// who changed what.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { addUser, browser, finish, openClasses, run, signOn, startGateway, zemo } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Otra clave segura 2026';
execFileSync(zemo, ['demo', '--data', gateway.data], { stdio: ['ignore', 'ignore', 'inherit'] });
addUser(gateway.data, 'gestor', 'ADM', password);

const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);

// The CSV lines of a download, after its byte-order mark.
async function downloaded(download) {
  const bytes = fs.readFileSync(await download.path());
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'a UTF-8 byte-order mark');
  return bytes.subarray(3).toString('utf8').split('\r\n').filter((line) => line !== '');
}

const demoClasses = execFileSync(zemo, ['export', '--data', gateway.data, 'IND']).toString().trim().split('\n').length - 1;

const failed = await run([
  ['Ctrl+E and the context menu download every class of the list', async () => {
    await signOn(page, gateway, 'gestor', password);
    const win = await openClasses(page);
    await win.locator('.list').focus();
    const [byKey] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+e')]);
    assert.equal(byKey.suggestedFilename(), 'Clases de AEAx.csv');
    const lines = await downloaded(byKey);
    assert.equal(lines[0], 'AEAx;Descripcion');
    assert.equal(lines.length, demoClasses + 1);
    await page.waitForFunction(() => /Exportadas/.test(document.body.textContent));

    await win.locator('.list tbody tr').first().click({ button: 'right' });
    const item = page.locator('.context-menu button[data-action="export"]');
    await item.waitFor();
    const [byMenu] = await Promise.all([page.waitForEvent('download'), item.click()]);
    assert.deepEqual(await downloaded(byMenu), lines);
  }],
  ['Ctrl+H shows the change just made to the highlighted class', async () => {
    const win = page.locator('.window', { hasText: 'Clases de AEAx' }).first();
    await win.locator('.list').focus();
    await page.keyboard.press('Home');
    await win.locator('button[data-name="?Change:3"]').click();
    const form = page.locator('.window:has(input[data-name="?IND:DESCRIPCION"])');
    await form.locator('input[data-name="?IND:DESCRIPCION"]').fill('Descripción cambiada');
    await form.locator('button[data-name="?OK"]').click();
    await form.waitFor({ state: 'detached' });
    await win.locator('.list').focus();
    await page.keyboard.press('Control+h');
    const history = page.locator('.window', { hasText: 'Historial de Cambios' }).first();
    const first = history.locator('.list tbody tr').first();
    await first.waitFor();
    const cells = (await first.locator('td').allTextContents()).map((t) => t.trim());
    assert.deepEqual(cells.slice(1, 4), ['gestor', 'Cambio', 'DESCRIPCION']);
    assert.equal(cells[5], 'Descripción cambiada');
    await history.locator('button[data-name="?Close"]').click();
    await history.waitFor({ state: 'detached' });
  }],
]);

await finish(chrome, gateway, failed);
