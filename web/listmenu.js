// A list's context menu and its two keys. The session sends the menu's texts, one per action the list
// offers, in a fixed order; Ctrl+E (export) and Ctrl+H (history of the row) work even where the window
// removed the menu. Whether an action may be taken is the session's to decide: this only asks.

// The actions in the order the session lists the menu's texts, with their bits in `actions`.
export const menuActions = [
  ['select', 8], ['insert', 1], ['change', 2], ['delete', 4], ['export', 16], ['history', 32],
];

// The menu items for a list's state: [{ action, text }], the texts with "&" marking the accelerator.
export function menuItems(state) {
  const texts = state.popup || [];
  const offered = menuActions.filter(([, bit]) => (state.actions || 0) & bit);
  if (texts.length !== offered.length) return [];
  return offered.map(([action], i) => ({ action, text: texts[i] }));
}

// The list action a key asks for, or null.
export function keyAction(event, actions) {
  if (!event.ctrlKey || event.altKey || event.shiftKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'e' && (actions & 16)) return 'export';
  if (key === 'h' && (actions & 32)) return 'history';
  return null;
}

// Shows the menu at the pointer; choosing an item calls `choose(action)`. Esc or a click elsewhere
// closes it; the arrow keys move between the items and Enter chooses.
export function showMenu(x, y, items, choose) {
  document.querySelector('.context-menu')?.remove();
  if (!items.length) return;
  const menu = document.createElement('div');
  menu.className = 'context-menu';
  menu.setAttribute('role', 'menu');
  menu.style.left = `${x}px`;
  menu.style.top = `${y}px`;
  const close = () => {
    menu.remove();
    document.removeEventListener('mousedown', outside, true);
  };
  const outside = (event) => { if (!menu.contains(event.target)) close(); };
  for (const item of items) {
    const button = document.createElement('button');
    button.setAttribute('role', 'menuitem');
    button.dataset.action = item.action;
    const at = item.text.indexOf('&');
    if (at >= 0 && at + 1 < item.text.length) {
      const u = document.createElement('u');
      u.textContent = item.text[at + 1];
      button.append(item.text.slice(0, at), u, item.text.slice(at + 2));
    } else {
      button.textContent = item.text;
    }
    button.addEventListener('click', () => { close(); choose(item.action); });
    menu.append(button);
  }
  menu.addEventListener('keydown', (event) => {
    const buttons = [...menu.children];
    const at = buttons.indexOf(document.activeElement);
    if (event.key === 'Escape') close();
    else if (event.key === 'ArrowDown') buttons[(at + 1) % buttons.length].focus();
    else if (event.key === 'ArrowUp') buttons[(at - 1 + buttons.length) % buttons.length].focus();
    else return;
    event.preventDefault();
    event.stopPropagation();
  });
  document.body.append(menu);
  document.addEventListener('mousedown', outside, true);
  menu.firstChild.focus();
}
