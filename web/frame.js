// The application frame: its caption over the page, its menu bar (submenus, "&" accelerators, an
// empty menu shown empty) and its status bar. Choosing an item tells the server; the server starts
// the screen.
import { accelerator, setLabel, unitX } from './text.js';

export class FrameView {
  constructor(app, state) {
    this.app = app;
    this.id = state.id;
    this.state = state;
    this.menubar = document.getElementById('menubar');
    this.statusbar = document.getElementById('statusbar');
    this.menubar.textContent = '';
    this.items = new Map();
    const children = (parent) => state.controls.filter((c) => c.parent === parent && (c.kind === 'menu' || c.kind === 'item'));
    for (const menu of children(0)) this.menubar.append(this.build(menu, children));
    this.refresh();
    document.addEventListener('keydown', (event) => this.key(event));
    document.addEventListener('mousedown', (event) => { if (!this.menubar.contains(event.target)) this.closeMenus(); });
  }

  build(control, children) {
    if (control.kind === 'item') {
      const item = document.createElement('button');
      item.type = 'button';
      item.className = 'menu-item';
      item.setAttribute('role', 'menuitem');
      item.dataset.control = control.number;
      item.dataset.name = control.name;
      setLabel(item, control.text);
      item.addEventListener('click', () => {
        this.closeMenus();
        this.app.send({ type: 'accept', window: this.id, control: control.number });
      });
      item.addEventListener('mouseenter', () => item.focus());
      item.addEventListener('focus', () => this.showMessage(control.msg));
      this.items.set(control.number, { state: control, element: item });
      return item;
    }
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.dataset.name = control.name;
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'menuitem');
    button.setAttribute('aria-haspopup', 'true');
    setLabel(button, control.text);
    const list = document.createElement('div');
    list.className = 'menu-list';
    list.setAttribute('role', 'menu');
    const inner = children(control.number);
    for (const child of inner) list.append(this.build(child, children));
    if (!inner.length) {
      const empty = document.createElement('span');
      empty.className = 'menu-empty';
      empty.textContent = '(vacío)';
      list.append(empty);
    }
    button.addEventListener('click', () => this.toggle(menu));
    button.addEventListener('focus', () => this.showMessage(control.msg));
    menu.append(button, list);
    this.items.set(control.number, { state: control, element: menu });
    return menu;
  }

  toggle(menu) {
    const opening = !menu.classList.contains('open');
    // Opening one menu closes the others at its level, and their submenus.
    for (const sibling of menu.parentElement.querySelectorAll(':scope > .menu.open')) sibling.classList.remove('open');
    if (opening) {
      menu.classList.add('open');
      menu.querySelector(':scope > .menu-list > *')?.focus();
    }
  }

  closeMenus() {
    for (const open of this.menubar.querySelectorAll('.menu.open')) open.classList.remove('open');
  }

  key(event) {
    // A key the window in front already took (its own Alt+letter) does not open a menu as well.
    if (event.defaultPrevented || this.app.boxes.any() || this.blocked) return;
    const open = [...this.menubar.querySelectorAll('.menu.open')].pop();
    if (event.key === 'Escape' && open) {
      event.preventDefault();
      open.classList.remove('open');
      open.querySelector(':scope > button').focus();
      return;
    }
    const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (!letter) {
      if (open && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
        event.preventDefault();
        const entries = [...open.querySelectorAll(':scope > .menu-list > .menu-item, :scope > .menu-list > .menu > button')];
        const at = entries.indexOf(document.activeElement);
        const next = entries[(at + (event.key === 'ArrowDown' ? 1 : entries.length - 1)) % entries.length];
        next?.focus();
      }
      return;
    }
    // Alt+letter opens a menu of the bar; inside an open menu the letter alone chooses.
    if (event.altKey) this.closeMenus();
    const scope = event.altKey ? this.menubar : open?.querySelector(':scope > .menu-list');
    if (!scope) return;
    for (const child of scope.children) {
      const entry = this.items.get(Number(child.dataset.control)) ||
        [...this.items.values()].find((e) => e.element === child);
      if (entry && accelerator(entry.state.text) === letter) {
        event.preventDefault();
        if (entry.state.kind === 'item') child.click();
        else this.toggle(child);
        return;
      }
    }
  }

  showMessage(text) {
    if (text) this.statusbar.firstChild && (this.statusbar.firstChild.textContent = text);
  }

  update(changes) {
    for (const key of ['caption', 'status', 'focus', 'alerts', 'error']) if (key in changes) this.state[key] = changes[key];
    for (const change of changes.controls || []) {
      const entry = this.items.get(change.number);
      if (!entry) continue;
      Object.assign(entry.state, change);
      entry.element.classList.toggle('hidden', !entry.state.visible);
      const button = entry.state.kind === 'item' ? entry.element : entry.element.querySelector(':scope > button');
      button.disabled = !entry.state.enabled;
      if ('text' in change) setLabel(button, change.text);
    }
    this.refresh();
  }

  refresh() {
    document.getElementById('caption').textContent = this.state.caption;
    document.title = this.state.caption;
    this.statusbar.textContent = '';
    const widths = this.state.statusWidths || [];
    const sections = this.state.status.length ? this.state.status : [''];
    sections.forEach((text, i) => {
      const span = document.createElement('span');
      span.textContent = text;
      // Why the frame's last input was refused, until it takes another.
      if (i === 0 && this.state.error) {
        span.textContent = this.state.error;
        span.classList.add('refused');
      }
      if (widths[i] > 0) { span.className = 'fixed'; span.style.width = `${widths[i] * unitX}px`; }
      this.statusbar.append(span);
    });
    for (const entry of this.items.values()) {
      entry.element.classList.toggle('hidden', !entry.state.visible);
    }
  }

  setBlocked(blocked) {
    this.blocked = blocked;
    this.menubar.inert = blocked;
  }

  remove() {
    this.menubar.textContent = '';
    this.statusbar.textContent = '';
  }
}
