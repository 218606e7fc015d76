// Signing on and off in the browser: a wrong password is refused, the right one opens the frame
// page on a live WebSocket, a WebSocket from another origin is turned away, and signing off ends
// the session.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { addUser, artifacts, browser, finish, handshake, run, startGateway } from './harness.js';

const gateway = await startGateway();
const chrome = await browser();
const password = 'Clave segura ñ 2026';
addUser(gateway.data, 'prueba', 'ADM', password);
const page = await chrome.context.newPage();
page.setDefaultTimeout(15000);

async function signOn(user, secret) {
  await page.goto(`${gateway.url}/`);
  await page.fill('#user', user);
  await page.fill('#password', secret);
  await Promise.all([page.waitForNavigation(), page.press('#password', 'Enter')]);
}

const failed = await run([
  ['a wrong password is refused on the sign-on page', async () => {
    await signOn('prueba', 'no es esta');
    assert.match(page.url(), /\/\?error=credentials$/);
    assert.equal(await page.textContent('#error'), 'Usuario o contraseña incorrectos.');
    assert.equal(await page.inputValue('#user'), 'prueba', 'the user name is kept for the next try');
    assert.equal(await page.inputValue('#password'), '', 'the password is not');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'password');
    const frame = await page.request.get(`${gateway.url}/app`, { maxRedirects: 0 });
    assert.equal(frame.status(), 303, 'the frame page needs a session');
  }],
  ['the right password shows the frame page, connected to its session', async () => {
    // The failure above makes the next attempt for this user wait a moment.
    await page.waitForTimeout(1500);
    await signOn('prueba', password);
    assert.match(page.url(), /\/app$/);
    // Until the module has its frame the session says so; once it has, the menu bar is drawn.
    await page.waitForSelector('#menubar .menu, #notice:not([hidden])');
    if (await page.locator('#menubar .menu').count()) {
      await page.click('#menubar .menu[data-name="?INFORMES"] > button');
      assert.deepEqual(await page.locator('.menu.open .menu-item').allTextContents(),
        ['Vencimientos', 'Equipos sin Cobertura', 'Equipos con Doble Cobertura', 'Valor Asegurado'], 'the reports menu');
      await page.keyboard.press('Escape');
    } else {
      assert.match(await page.textContent('#notice'), /marco de la aplicación/);
    }
    const cookie = (await chrome.context.cookies(gateway.url)).find((c) => c.name === 'zemo_session');
    assert.ok(cookie.httpOnly, 'the session cookie is HttpOnly');
    assert.equal(cookie.sameSite, 'Strict');
    fs.mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: path.join(artifacts, 'frame.png') });
  }],
  ['a screen opens from the menu with the keyboard, as a child window, and closes', async () => {
    if (!(await page.locator('#menubar .menu').count())) return;
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('c');
    const win = page.locator('.window', { hasText: 'Clases de AEAx' });
    await win.waitFor();
    assert.ok(await win.locator('button[data-name="?Insert:3"] img[src="/icons/a.svg"]').count(), 'the insert button has its icon');
    // The select button is hidden when the list is not choosing: a crafted press is refused by the
    // session, and the refusal comes back to the page.
    const select = win.locator('button[data-name="?Select:2"]');
    assert.ok(await select.evaluate((b) => b.classList.contains('hidden')));
    const id = Number(await win.getAttribute('data-window'));
    const number = Number(await select.getAttribute('data-control'));
    await page.evaluate(([window, control]) => globalThis.zemo.send({ type: 'accept', window, control }), [id, number]);
    // The refusal is the window's own: its status bar says why.
    await win.locator('.winstatus span.refused').waitFor();
    assert.match(await win.locator('.winstatus span.refused').textContent(), /no está visible/);
    assert.equal(await win.count(), 1, 'the window is still open');
    await win.locator('button[data-name="?Close"]').click();
    await win.waitFor({ state: 'detached' });
  }],
  ['a reloaded page reconnects to its session and shows its windows again', async () => {
    if (!(await page.locator('#menubar .menu').count())) return;
    await page.keyboard.press('Alt+g');
    await page.keyboard.press('c');
    await page.locator('.window', { hasText: 'Clases de AEAx' }).waitFor();
    await page.reload();
    await page.locator('.window', { hasText: 'Clases de AEAx' }).waitFor();
    await page.locator('.window button[data-name="?Close"]').click();
    await page.locator('.window').waitFor({ state: 'detached' });
  }],
  ['a WebSocket from another origin, or without the session, is refused', async () => {
    const cookie = (await chrome.context.cookies(gateway.url)).find((c) => c.name === 'zemo_session');
    const own = { Cookie: `zemo_session=${cookie.value}` };
    assert.equal(await handshake(gateway.url, { ...own, Origin: 'http://evil.example' }), 403);
    assert.equal(await handshake(gateway.url, { Origin: gateway.url }), 401);
    assert.equal(await handshake(gateway.url, { ...own, Origin: gateway.url }), 101);
  }],
  ['signing off ends the session', async () => {
    await Promise.all([page.waitForNavigation(), page.click('#signoff button')]);
    assert.match(page.url(), /\/$/);
    const frame = await page.request.get(`${gateway.url}/app`, { maxRedirects: 0 });
    assert.equal(frame.status(), 303);
  }],
  ['closing the frame with "Salir" ends the session', async () => {
    await signOn('prueba', password);
    await page.waitForSelector('#menubar .menu, #notice:not([hidden])');
    if (!(await page.locator('#menubar .menu').count())) return;
    await page.keyboard.press('Alt+a');
    await Promise.all([page.waitForURL(/\/\?error=ended$/), page.keyboard.press('s')]);
    assert.equal(await page.textContent('#error'), 'La sesión ha terminado.');
    const frame = await page.request.get(`${gateway.url}/app`, { maxRedirects: 0 });
    assert.equal(frame.status(), 303);
  }],
]);

await finish(chrome, gateway, failed);
