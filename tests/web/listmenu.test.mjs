// The list's context menu texts paired with the actions the session offers, and the two keys that
// ask for an action. Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { keyAction, menuItems } from '../../web/listmenu.js';

test('menu texts pair with the offered actions in the session order', () => {
  const cases = [
    { actions: 1 | 2 | 4 | 16, popup: ['&Insertar', '&Cambiar', '&Borrar', 'E&xportar'],
      want: ['insert', 'change', 'delete', 'export'] },
    { actions: 8 | 16 | 32, popup: ['&Seleccionar', 'E&xportar', '&Historial'], want: ['select', 'export', 'history'] },
    // The window removed the menu: no items, whatever is offered.
    { actions: 16 | 32, popup: [], want: [] },
    // Texts that do not match the offered actions are not guessed at.
    { actions: 1 | 16, popup: ['&Insertar'], want: [] },
  ];
  for (const c of cases) {
    const items = menuItems({ actions: c.actions, popup: c.popup });
    assert.deepEqual(items.map((i) => i.action), c.want, JSON.stringify(c));
    if (c.want.length) assert.deepEqual(items.map((i) => i.text), c.popup);
  }
});

test('Ctrl+E and Ctrl+H ask for export and history only where the list offers them', () => {
  const key = (k, more = {}) => ({ key: k, ctrlKey: true, altKey: false, shiftKey: false, ...more });
  const cases = [
    [key('e'), 16, 'export'], [key('E'), 16, 'export'], [key('h'), 32, 'history'],
    [key('e'), 32, null], [key('h'), 16, null], [key('e', { ctrlKey: false }), 16, null],
    [key('e', { altKey: true }), 16, null], [key('x'), 63, null],
  ];
  for (const [event, actions, want] of cases) assert.equal(keyAction(event, actions), want, JSON.stringify(event));
});
