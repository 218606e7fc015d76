// What the scripted users do on the screens of the module, over a Session of client.js: open a
// screen from the frame's menu, look a class up, insert a class through its form.

// The frame window of a session, once it is there.
export function frame(session, timeoutMs = 60000) {
  return session.until(() => session.window('Manejo de Polizas'), 'the frame', timeoutMs);
}

// Chooses the frame's menu item named `item` (its control name) and resolves with the window
// whose caption holds `caption`, which opens on a thread of its own.
export async function openScreen(session, item, caption, timeoutMs = 60000) {
  const main = await frame(session, timeoutMs);
  const known = new Set(session.windows.keys());
  const choice = session.control(main, (c) => c.name === item);
  if (!choice) throw new Error(`the frame has no item ${item}`);
  session.send({ type: 'accept', window: main.id, control: choice.number });
  return session.until(() => [...session.windows.values()].find((w) => !known.has(w.id) && w.caption?.includes(caption)),
    `the window "${caption}"`, timeoutMs);
}

// Inserts the AEAx class `code` from the classes browse `browse`. Resolves with { saved: true }
// once the form closed after writing and the browse was done with the press, or { saved: false,
// message } with the first message box the session showed instead (the form, if it opened, is then
// cancelled, so the browse takes input again).
export async function insertClass(session, browse, code, description, timeoutMs = 60000) {
  const insert = session.control(browse, (c) => c.name?.startsWith('?Insert'));
  const known = new Set(session.windows.keys());
  const pressed = sendInput(session, { type: 'accept', window: browse.id, control: insert.number });
  const form = await session.until(() => [...session.windows.values()].find((w) => !known.has(w.id)) ||
    pressed.done() || firstBox(session), 'the class form', timeoutMs);
  if (!form.controls) return { saved: false, message: await settle(session, pressed, timeoutMs) };
  const field = (name) => session.control(form, (c) => c.name === name);
  for (const [name, value] of [['?IND:INDICE', code], ['?IND:DESCRIPCION', description]]) {
    const typed = sendInput(session, { type: 'accept', window: form.id, control: field(name).number, value });
    const message = await settle(session, typed, timeoutMs);
    if (message !== null) {
      await leaveForm(session, form, timeoutMs);
      return { saved: false, message: (await settle(session, pressed, timeoutMs)) ?? message };
    }
  }
  session.send({ type: 'accept', window: form.id, control: field('?OK').number });
  const outcome = await session.until(() => (!session.windows.has(form.id) && 'closed') || firstBox(session),
    'the form to save', timeoutMs);
  if (outcome === 'closed') {
    const after = await settle(session, pressed, timeoutMs);
    return after === null ? { saved: true } : { saved: true, message: after };
  }
  const message = await answer(session, outcome, timeoutMs);
  // The form stays open after a refused write: leave it without saving.
  await leaveForm(session, form, timeoutMs);
  await settle(session, pressed, timeoutMs);
  return { saved: false, message };
}

// Looks a class code up with the browse's locator entry: one read of the database. Resolves with
// { read: true }, or { read: false, message } with the first message the session showed.
export async function locateClass(session, browse, code, timeoutMs = 60000) {
  const entry = session.control(browse, (c) => c.name === '?IND:INDICE');
  const typed = sendInput(session, { type: 'accept', window: browse.id, control: entry.number, value: code });
  const message = await settle(session, typed, timeoutMs);
  return message === null ? { read: true } : { read: false, message };
}

// Sends a numbered input; done() tells once the window's thread has dealt with it, or the runtime
// refused it (a refusal is not numbered: any refusal of that control after the input counts).
function sendInput(session, message) {
  const refusalsBefore = session.refusals.length;
  const seq = session.send(message);
  const refused = () => session.refusals.slice(refusalsBefore)
    .find((r) => r.window === message.window && r.control === message.control);
  return { seq, refused, done: () => session.taken >= seq || Boolean(refused()) };
}

// Waits until an input was dealt with, answering every message box shown meanwhile (a failure may
// report more than once). Resolves with the first box's text or refusal reason, null when none.
async function settle(session, input, timeoutMs) {
  let message = null;
  for (let asked = 0; asked < 5; asked++) {
    const outcome = await session.until(() => (input.done() && 'done') || firstBox(session), 'the input to be taken',
      timeoutMs);
    if (outcome === 'done') return message ?? input.refused()?.reason ?? null;
    const text = await answer(session, outcome, timeoutMs);
    message ??= text;
  }
  throw new Error('the session kept reporting');
}

function firstBox(session) {
  return session.boxes.values().next().value;
}

// Answers a message box with its default button; resolves with its text.
async function answer(session, box, timeoutMs) {
  session.send({ type: 'answer', box: box.id, button: 'default' });
  await session.until(() => !session.boxes.has(box.id), 'the message box to close', timeoutMs);
  return box.text;
}

// Cancels a form, answering whatever it asks on the way out (a further failure, a question).
async function leaveForm(session, form, timeoutMs) {
  const cancel = session.control(form, (c) => c.name === '?Cancel');
  session.send({ type: 'accept', window: form.id, control: cancel.number });
  for (let asked = 0; asked < 5; asked++) {
    const next = await session.until(() => (!session.windows.has(form.id) && 'closed') || firstBox(session),
      'the form to close', timeoutMs);
    if (next === 'closed') return;
    await answer(session, next, timeoutMs);
  }
  throw new Error('the form did not close');
}

// Runs `work(item)` for every item, at most `limit` at a time.
export async function runLimited(items, limit, work) {
  const queue = [...items];
  const workers = Array.from({ length: Math.min(limit, queue.length) }, async () => {
    while (queue.length) await work(queue.shift());
  });
  await Promise.all(workers);
}

export function percentile(values, p) {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const index = Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1);
  return Math.round(sorted[Math.max(0, index)] * 100) / 100;
}
