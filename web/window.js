// A child window inside the frame page: its title bar (movable), its controls at their geometry and
// its status bar. It shows what the server sends and reports what the user does; the server decides
// whether that input is taken.
import { EntryText } from './entrytext.js';
import { ListView } from './list.js';
import { Key, accelerator, iconUrl, keyCode, plainLabel, px, setLabel, unitX, unitY } from './text.js';


export class ChildWindow {
  constructor(app, state) {
    this.app = app;
    this.id = state.id;
    this.state = state;
    this.controls = new Map();
    this.element = document.createElement('section');
    this.element.className = 'window';
    this.element.dataset.window = state.id;
    this.element.dataset.definition = state.definition;
    this.element.setAttribute('role', 'dialog');
    this.place(state.at);
    this.title = document.createElement('div');
    this.title.className = 'titlebar';
    this.captionText = document.createElement('span');
    const close = document.createElement('button');
    close.textContent = '×';
    close.title = 'Cerrar';
    close.tabIndex = -1;
    close.addEventListener('click', () => this.send({ type: 'close' }));
    this.title.append(this.captionText, close);
    this.body = document.createElement('div');
    this.body.className = 'body';
    this.status = document.createElement('div');
    this.status.className = 'winstatus';
    // Input the session has not taken yet: the newest number sent, and a focus move the user made
    // meanwhile, told to the session once it has taken the rest. `focusSet` is the session's count
    // of the focus moves its program made, as it was when the oldest pending input was sent.
    this.pending = 0;
    this.wantFocus = 0;
    this.focusSetBefore = state.focusSet ?? 0;
    const blocker = document.createElement('div');
    blocker.className = 'blocker';
    this.element.append(this.title, this.body, this.status, blocker);
    for (const control of state.controls) this.add(control);
    this.refreshWindow();
    this.movable();
    this.element.addEventListener('keydown', (event) => this.key(event));
    this.element.addEventListener('mousedown', () => app.raise(this));
  }

  send(message) {
    return this.app.send({ ...message, window: this.id });
  }

  // Sends an input numbered so that the session reports when the window has taken it; returns the
  // number, or 0 when it could not be sent.
  sendNumbered(message) {
    const seq = this.app.nextSeq();
    if (!this.send({ ...message, seq })) return 0;
    if (!this.pending) this.focusSetBefore = this.state.focusSet ?? 0;
    this.pending = seq;
    return seq;
  }

  // The session took input `seq`. Once it is the newest, the screen is the session's again: every
  // entry shows its value, and the focus is where the session's program put it, or else where the
  // user went meanwhile, which the session now hears of.
  taken(seq) {
    for (const entry of this.controls.values()) entry.list?.taken(seq);
    if (!this.pending || seq < this.pending) return;
    this.pending = 0;
    for (const entry of this.controls.values()) if (entry.text) this.showValue(entry);
    const wanted = this.wantFocus;
    this.wantFocus = 0;
    if ((this.state.focusSet ?? 0) !== this.focusSetBefore || !wanted) {
      if (this.app.isActive(this)) this.focusControl(this.state.focus);
    } else {
      this.sendFocus(wanted);
    }
  }

  // Puts the window at `at` (dialog units), always inside the desktop. A window with no place of
  // its own (at 0, 0) opens beside the control of its owner it names (the calendar beside its
  // button), or else cascaded from the last one opened; a later 0, 0 leaves it where it is.
  place([x, y, w, h]) {
    const width = w ? Math.round(w * unitX) : this.element.offsetWidth;
    const height = h ? Math.round(h * unitY) + 40 : this.element.offsetHeight;
    if (w) this.element.style.width = `${width}px`;
    if (h) this.element.style.height = `${height}px`;
    let left = Math.round(x * unitX);
    let top = Math.round(y * unitY);
    if (x === 0 && y === 0) {
      if (this.placed) return;
      [left, top] = this.besideOwner(width) ?? this.app.cascade(width, height);
    }
    [left, top] = this.app.inside(left, top, width, height);
    this.element.style.left = `${left}px`;
    this.element.style.top = `${top}px`;
    this.app.lastPlaced = [left, top];
    this.placed = true;
  }

  // Where a window `width` pixels wide stands beside its owner's control: to its right, or to its
  // left where the desktop ends first, its top level with the control's; null without one.
  besideOwner(width) {
    const anchor = this.state.beside && this.app.windows.get(this.state.owner)?.controls.get(this.state.beside);
    if (!anchor || !anchor.element.isConnected) return null;
    const desktop = this.app.desktop;
    const origin = desktop.getBoundingClientRect();
    const at = anchor.element.getBoundingClientRect();
    const gap = 4;
    const x = at.left - origin.left + desktop.scrollLeft;
    const top = Math.round(at.top - origin.top + desktop.scrollTop);
    const right = Math.round(x + at.width + gap);
    if (right + width <= desktop.clientWidth) return [right, top];
    return [Math.round(x - gap - width), top];
  }

  alerted(code) { return (this.state.alerts || []).includes(code); }

  alertKey(control, code) {
    if (this.alerted(code)) this.send({ type: 'key', control, key: code });
    else if (code === Key.MouseLeft2) this.pressDefault(control);
  }

  // The user put the focus on a control. While earlier input is pending, the session may yet move
  // the focus itself (back to an entry whose lookup was cancelled): the move waits until then.
  focused(number) {
    if (this.pending) this.wantFocus = number;
    else this.sendFocus(number);
  }

  sendFocus(number) {
    if (this.state.focus !== number) this.sendNumbered({ type: 'focus', control: number });
  }

  // A character typed on a list whose locator has this entry: the entry takes the focus and starts
  // a new search with it.
  typeInto(entry, character) {
    const c = entry.state;
    const el = entry.element;
    if (!entry.text || !c.visible || !c.enabled || c.readOnly) return;
    el.focus();
    el.value = el.maxLength > 0 ? character.slice(0, el.maxLength) : character;
    entry.typed = true;
  }


  add(c) {
    let element;
    const entry = { state: c, element: null };
    switch (c.kind) {
    case 'sheet':
      element = document.createElement('div');
      element.className = 'ctl sheet';
      entry.tabs = document.createElement('div');
      entry.tabs.className = 'tabs';
      entry.tabs.setAttribute('role', 'tablist');
      element.append(entry.tabs);
      break;
    case 'tab': {
      const sheet = this.controls.get(c.parent);
      element = document.createElement('button');
      element.type = 'button';
      element.setAttribute('role', 'tab');
      element.addEventListener('click', () => this.send({ type: 'select', control: c.parent, tab: c.number }));
      if (sheet) sheet.tabs.append(element);
      entry.inline = true;
      break;
    }
    case 'group':
      element = document.createElement('fieldset');
      element.className = 'ctl group';
      entry.legend = document.createElement('legend');
      element.append(entry.legend);
      break;
    case 'prompt':
    case 'string':
      element = document.createElement('span');
      element.className = `ctl ${c.kind}`;
      break;
    case 'entry':
    case 'text':
      element = document.createElement(c.kind === 'text' ? 'textarea' : 'input');
      element.className = 'ctl';
      // The entry holds no more characters than its field.
      if (c.max > 0) element.maxLength = c.max;
      entry.text = new EntryText(c.value);
      entry.refusal = document.createElement('span');
      entry.refusal.className = 'refusal';
      element.addEventListener('focus', () => this.focused(c.number));
      element.addEventListener('input', () => { entry.typed = true; });
      element.addEventListener('change', () => this.commit(entry));
      if (c.kind === 'entry') selectOnFocus(element, () => entry.state.locates > 0);
      element.addEventListener('blur', () => { if (entry.typed) this.commit(entry); });
      break;
    case 'check':
      element = document.createElement('input');
      element.type = 'checkbox';
      element.className = 'ctl';
      element.addEventListener('change', () => this.send({ type: 'accept', control: c.number, value: element.checked ? '1' : '0' }));
      break;
    case 'button': {
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'ctl';
      element.addEventListener('click', () => this.sendNumbered({ type: 'accept', control: c.number }));
      element.addEventListener('focus', () => this.focused(c.number));
      break;
    }
    case 'list': {
      entry.list = new ListView(this, c);
      element = entry.list.element;
      break;
    }
    default:
      element = document.createElement('span');
      element.className = 'ctl';
    }
    element.dataset.control = c.number;
    element.dataset.name = c.name;
    entry.element = element;
    if (!entry.inline) {
      const [x, y, w, h] = c.at;
      element.style.left = px(x, unitX);
      element.style.top = px(y, unitY);
      if (w) element.style.width = px(w, unitX);
      if (h) element.style.height = px(h, unitY);
      this.body.append(element);
      if (entry.refusal) {
        entry.refusal.style.left = px(x, unitX);
        entry.refusal.style.top = `${Math.round((y + (h || 10)) * unitY)}px`;
        this.body.append(entry.refusal);
      }
    }
    if (c.tip) element.title = c.tip;
    this.controls.set(c.number, entry);
    this.paint(entry);
  }

  // Shows a control's state: its text, value, and whether it can be seen and used.
  paint(entry) {
    const c = entry.state;
    const el = entry.element;
    switch (c.kind) {
    case 'sheet':
      for (const tab of entry.tabs.children) tab.classList.toggle('chosen', Number(tab.dataset.control) === c.selected);
      break;
    case 'tab':
      setLabel(el, c.text);
      el.setAttribute('aria-selected', String(this.controls.get(c.parent)?.state.selected === c.number));
      el.classList.toggle('chosen', this.controls.get(c.parent)?.state.selected === c.number);
      break;
    case 'group':
      setLabel(entry.legend, c.text);
      break;
    case 'prompt':
    case 'string':
      setLabel(el, c.text);
      break;
    case 'entry':
    case 'text':
      this.showValue(entry);
      el.readOnly = c.readOnly;
      if (c.max > 0 && el.maxLength !== c.max) el.maxLength = c.max;
      // Text its field refused stays on screen, marked, with the reason beside it, until corrected.
      el.classList.toggle('refused', Boolean(c.refused));
      el.setAttribute('aria-invalid', String(Boolean(c.refused)));
      entry.refusal.textContent = c.refused || '';
      entry.refusal.hidden = !c.refused || !c.visible;
      el.title = c.refused || c.tip || '';
      break;
    case 'check':
      el.checked = c.value !== '' && c.value !== '0';
      break;
    case 'button': {
      el.textContent = '';
      const icon = c.icon ? iconUrl(c.icon) : null;
      if (icon) {
        const img = document.createElement('img');
        img.src = icon;
        img.alt = '';
        el.append(img);
      }
      const label = document.createElement('span');
      setLabel(label, c.text);
      el.append(label);
      el.setAttribute('aria-label', plainLabel(c.text));
      break;
    }
    default:
      break;
    }
    el.classList.toggle('hidden', !c.visible);
    if ('disabled' in el) el.disabled = !c.enabled;
  }

  showValue(entry) {
    const el = entry.element;
    const focused = document.activeElement === el;
    const shown = entry.text.received(entry.state.value, el.value, focused);
    if (el.value === shown) return;
    el.value = shown;
    // A focused locator whose value the session fills in (the highlighted row's key) selects it,
    // so that typing replaces it.
    if (focused && entry.state.locates) el.select();
  }

  // Sends what the user typed once they leave the field (or press Enter in it).
  commit(entry) {
    const el = entry.element;
    const typed = entry.typed;
    entry.typed = false;
    // A locator's entry sends what was typed there even when it is unchanged: it positions again.
    const value = entry.text.left(el.value, typed && entry.state.locates > 0);
    if (value !== null) this.sendNumbered({ type: 'accept', control: entry.state.number, value });
  }

  update(changes) {
    for (const key of ['caption', 'status', 'focus', 'focusSet', 'error', 'alerts', 'statusWidths', 'at']) {
      if (key in changes) this.state[key] = changes[key];
    }
    if ('at' in changes && !this.dragging) this.place(changes.at);
    for (const change of changes.controls || []) {
      const entry = this.controls.get(change.number);
      if (!entry) continue;
      if (entry.list) {
        entry.list.update(change);
        Object.assign(entry.state, change);
        entry.element.classList.toggle('hidden', !entry.state.visible);
      } else {
        Object.assign(entry.state, change);
        this.paint(entry);
      }
      // A sheet's chosen tab changes how its tabs look.
      if (entry.state.kind === 'sheet' && 'selected' in change) {
        for (const tab of this.controls.values()) if (tab.state.parent === change.number) this.paint(tab);
      }
    }
    this.refreshWindow('focus' in changes);
  }

  refreshWindow(focusChanged = true) {
    this.captionText.textContent = this.state.caption;
    this.status.textContent = '';
    const widths = this.state.statusWidths || [];
    (this.state.status || []).forEach((text, i) => {
      const span = document.createElement('span');
      // Why the window's last input was refused stands in the first section until it takes another.
      if (i === 0 && this.state.error) {
        span.textContent = this.state.error;
        span.className = 'refused';
      } else {
        span.textContent = text;
      }
      if (widths[i] > 0) span.style.width = px(widths[i], unitX);
      else span.style.flex = '1';
      this.status.append(span);
    });
    if (this.state.error && !(this.state.status || []).length) {
      const span = document.createElement('span');
      span.textContent = this.state.error;
      span.className = 'refused';
      span.style.flex = '1';
      this.status.append(span);
    }
    // While input is pending the session may still move the focus: taken() puts it in place.
    if (focusChanged && !this.pending && this.app.isActive(this)) this.focusControl(this.state.focus);
  }

  focusControl(number) {
    let entry = this.controls.get(number);
    // A label takes no focus: as on the desktop, the next control that can take it does.
    if (entry && ['prompt', 'string', 'group', 'sheet', 'tab'].includes(entry.state.kind)) {
      entry = [...this.controls.values()].find((e) => e.state.number > number && e.state.visible && e.state.enabled
        && ['entry', 'text', 'check', 'button', 'list'].includes(e.state.kind));
    }
    if (!entry || !entry.state.visible || !entry.state.enabled) return;
    if (document.activeElement !== entry.element && !this.app.boxes.any()) entry.element.focus({ preventScroll: true });
  }

  visibleEnabled(predicate) {
    for (const entry of this.controls.values()) {
      if (entry.state.visible && entry.state.enabled && predicate(entry.state)) return entry;
    }
    return null;
  }

  pressButton(names) {
    for (const name of names) {
      const button = this.visibleEnabled((c) => c.kind === 'button' && c.name.toLowerCase() === name);
      if (button) {
        this.sendNumbered({ type: 'accept', control: button.state.number });
        return true;
      }
    }
    return false;
  }

  // Enter: the form's OK button; in a list that is choosing, the highlighted row.
  pressDefault(from) {
    if (this.pressButton(['?ok'])) return;
    const list = this.controls.get(from);
    if (list?.list && (list.state.actions & 8)) this.send({ type: 'action', control: from, action: 'select' });
  }

  key(event) {
    if (this.element.classList.contains('modal-blocked')) return;
    const target = event.target;
    const entry = this.controls.get(Number(target.dataset?.control));
    const code = keyCode(event);
    if (event.altKey && (event.key === 'F11' || event.key === 'F12')) {
      event.preventDefault();
      if (this.alerted(code)) this.send({ type: 'key', control: this.state.focus, key: code });
      return;
    }
    if (event.key === 'F1' && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      event.preventDefault();
      this.showHelp();
      return;
    }
    if (event.ctrlKey && !event.altKey && (event.key === 'Tab' || event.key === 'PageDown' || event.key === 'PageUp')) {
      const step = event.key === 'PageUp' || (event.key === 'Tab' && event.shiftKey) ? -1 : 1;
      if (this.nextTab(entry?.state, step)) event.preventDefault();
      return;
    }
    if (event.key === 'Tab' && !event.shiftKey && !event.ctrlKey && !event.altKey && entry?.state.locates) {
      // From a locator the next place is its list, not the window's next button.
      const list = this.controls.get(entry.state.locates);
      if (list && list.state.visible && list.state.enabled) {
        event.preventDefault();
        this.commit(entry);
        list.element.focus();
      }
      return;
    }
    if (event.altKey && event.key.length === 1) {
      const letter = event.key.toLowerCase();
      const found = this.nearest(entry, [...this.controls.values()].filter((e) => e.state.visible && e.state.enabled
        && ['button', 'tab', 'prompt', 'check'].includes(e.state.kind) && accelerator(e.state.text) === letter));
      if (found) {
        event.preventDefault();
        if (found.state.kind === 'prompt') {
          const next = this.controls.get(found.state.number + 1);
          const previous = this.controls.get(found.state.number - 1);
          const field = [next, previous].find((e) => e && ['entry', 'text', 'list', 'check'].includes(e.state.kind));
          field?.element.focus();
        } else {
          found.element.click();
        }
      }
      return;
    }
    if (event.key === 'Enter' && !event.altKey && !(target instanceof HTMLTextAreaElement) && !(target instanceof HTMLButtonElement)) {
      event.preventDefault();
      if (entry && (entry.state.kind === 'entry')) this.commit(entry);
      // Enter on a list is the list's key where the window alerts it (choose or change the row).
      if (entry?.list && this.alerted(Key.Enter)) entry.list.move(Key.Enter, null);
      else this.pressDefault(entry?.state.number);
      return;
    }
    // On a button the keys the window answers go to it (the calendar's arrows and PgUp/PgDn);
    // Enter and Esc keep their own meaning there.
    if (entry?.state.kind === 'button' && code && this.alerted(code) && code !== Key.Enter && code !== Key.Esc) {
      event.preventDefault();
      this.sendNumbered({ type: 'key', control: entry.state.number, key: code });
      return;
    }
    if (event.key === 'Escape') {
      event.preventDefault();
      if (entry && entry.state.kind === 'entry') target.value = entry.state.value;
      if (!this.pressButton(['?cancel', '?close'])) this.send({ type: 'close' });
    }
  }

  // F1: the window's help topic, through its Ayuda button when it has one (the session then names
  // the page), else straight from the topic its definition names.
  showHelp() {
    if (!this.pressButton(['?help']) && this.state.help) this.app.help.show(this.state.help);
  }

  // Of several controls with the same accelerator (the upper and the lower list's "&Insertar"), the
  // one nearest the focused control; the first in definition order when nothing has the focus.
  nearest(focused, candidates) {
    if (candidates.length < 2 || !focused) return candidates[0] || null;
    const [fx, fy, fw, fh] = focused.state.at;
    const gap = ([x, y, w, h]) => Math.max(0, x - (fx + fw), fx - (x + w)) + Math.max(0, y - (fy + fh), fy - (y + h));
    return candidates.reduce((best, e) => (gap(e.state.at) < gap(best.state.at) ? e : best));
  }

  // The sheet a control lies on (through its tab), or null.
  sheetOf(control) {
    for (let c = control; c; c = this.controls.get(c.parent)?.state) {
      if (c.kind === 'sheet') return c;
    }
    return null;
  }

  // Ctrl+Tab, Ctrl+PgDn and the reverse: the sheet around the focus (or else the window's first
  // sheet with more than one tab) moves to its next tab, wrapping at the ends. A tab that is not
  // chosen counts as not visible, so the tabs' own hidden and disabled flags decide.
  nextTab(focused, step) {
    const tabsOf = (sheet) => [...this.controls.values()]
      .filter((e) => e.state.kind === 'tab' && e.state.parent === sheet.number && !e.state.hidden && !e.state.disabled);
    let sheet = this.sheetOf(focused);
    if (!sheet || tabsOf(sheet).length < 2) {
      sheet = [...this.controls.values()].map((e) => e.state)
        .find((c) => c.kind === 'sheet' && c.visible && tabsOf(c).length > 1);
    }
    if (!sheet) return false;
    const tabs = tabsOf(sheet);
    if (tabs.length < 2) return false;
    const at = Math.max(0, tabs.findIndex((t) => t.state.number === sheet.selected));
    const next = tabs[(at + step + tabs.length) % tabs.length];
    this.send({ type: 'select', control: sheet.number, tab: next.state.number });
    return true;
  }

  movable() {
    this.title.addEventListener('mousedown', (down) => {
      if (down.target instanceof HTMLButtonElement) return;
      down.preventDefault();
      const startX = down.clientX - this.element.offsetLeft;
      const startY = down.clientY - this.element.offsetTop;
      this.dragging = true;
      // The title bar never leaves the desktop, so the window can always be taken back.
      const desktop = this.app.desktop;
      const move = (event) => {
        const left = Math.min(event.clientX - startX, desktop.clientWidth - 60);
        const top = Math.min(event.clientY - startY, desktop.clientHeight - 24);
        this.element.style.left = `${Math.max(0, left)}px`;
        this.element.style.top = `${Math.max(0, top)}px`;
      };
      // The new place goes to the session in dialog units; the window keeps it when it closes.
      const up = () => {
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', up);
        this.dragging = false;
        const x = Math.round(this.element.offsetLeft / unitX);
        const y = Math.round(this.element.offsetTop / unitY);
        if (x !== this.state.at[0] || y !== this.state.at[1]) this.send({ type: 'move', x, y });
      };
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', up);
    });
  }

  setBlocked(blocked) {
    this.element.classList.toggle('modal-blocked', blocked);
    this.element.classList.toggle('inactive', blocked);
    this.element.inert = blocked;
  }

  remove() { this.element.remove(); }
}

// A locator entry selects its text when it takes the focus, by the keyboard or by a click, so that
// what is typed replaces the last search instead of being added to it. The first click into an
// entry the session gave the focus to (after a Tab to its list, say) counts as taking the focus too.
function selectOnFocus(element, wanted) {
  let pressing = false;
  let clicked = false;
  let untouched = false; // focused without a click or a key since
  element.addEventListener('mousedown', () => {
    pressing = true;
    clicked = document.activeElement !== element || untouched;
    untouched = false;
  });
  element.addEventListener('focus', () => {
    untouched = !pressing;
    if (wanted()) element.select();
  });
  element.addEventListener('keydown', () => { untouched = false; });
  element.addEventListener('blur', () => { untouched = false; });
  element.addEventListener('mouseup', (event) => {
    // The click's own mouseup would put the caret back where the pointer is.
    if (clicked && wanted()) {
      event.preventDefault();
      element.select();
    }
    pressing = false;
    clicked = false;
  });
}
