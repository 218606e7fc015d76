// The frame page: one WebSocket to this user's session, the frame and its child windows, message
// boxes. What to show comes from the server; the user's input goes back to it.
import { ChildWindow } from './window.js';
import { Downloads } from './downloads.js';
import { FrameView } from './frame.js';
import { HelpPanel } from './helppanel.js';
import { MessageBoxes } from './messagebox.js';
import { printReport, printWindow } from './print.js';

const reconnectFor = 60000;

class App {
  constructor() {
    this.windows = new Map();
    this.boxes = new MessageBoxes((message) => this.send(message));
    this.help = new HelpPanel(this);
    this.downloads = new Downloads((message) => this.send(message), (text) => this.say(text), printReport);
    this.desktop = document.getElementById('desktop');
    this.notice = document.getElementById('notice');
    this.z = 10;
    this.ended = false;
    this.lostAt = 0;
    this.connect();
    // Ctrl+F6 brings the window at the back to the front, as on the desktop.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'F6' || !event.ctrlKey || this.boxes.any()) return;
      event.preventDefault();
      this.cycle();
    });
  }

  connect() {
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    this.socket = new WebSocket(`${scheme}://${location.host}/ws`);
    this.socket.addEventListener('open', () => {
      this.lostAt = 0;
      this.say('');
      // After a reconnection the server sends everything again; what was shown is dropped first.
      for (const win of this.windows.values()) win.remove();
      this.windows.clear();
      this.boxes.clear();
      this.downloads.clear();
      this.send({ type: 'resync' });
    });
    this.socket.addEventListener('message', (event) => this.receive(JSON.parse(event.data)));
    this.socket.addEventListener('close', () => this.lost());
  }

  lost() {
    if (this.ended) return;
    this.lostAt ||= Date.now();
    if (Date.now() - this.lostAt > reconnectFor) {
      location.href = '/?error=ended';
      return;
    }
    this.say('Se perdió la conexión con el servidor. Reconectando…');
    setTimeout(() => this.connect(), 1000);
  }

  send(message) {
    if (this.socket.readyState !== WebSocket.OPEN) return false;
    this.socket.send(JSON.stringify(message));
    return true;
  }

  // Numbers for the inputs whose taking the session reports; they only grow.
  nextSeq() {
    this.seq = (this.seq || 0) + 1;
    return this.seq;
  }

  say(text, kind = 'notice') {
    this.notice.textContent = text;
    this.notice.className = kind;
    this.notice.hidden = !text;
  }

  receive(message) {
    switch (message.type) {
    case 'open': {
      const state = message.window;
      this.windows.get(state.id)?.remove();
      const win = state.frame ? new FrameView(this, state) : new ChildWindow(this, state);
      this.windows.set(state.id, win);
      if (!state.frame) {
        this.desktop.append(win.element);
        this.raise(win);
      }
      if (state.frame) this.say('');
      this.arrange();
      break;
    }
    case 'update':
      this.windows.get(message.id)?.update(message);
      break;
    case 'taken':
      this.clearRefused();
      this.windows.get(message.window)?.taken?.(message.seq);
      break;
    case 'closed':
      this.windows.get(message.id)?.remove();
      this.windows.delete(message.id);
      this.arrange();
      break;
    case 'box':
      this.boxes.show(message.box);
      break;
    case 'boxClosed':
      this.boxes.close(message.id);
      this.arrange();
      break;
    case 'refused':
      // A window shown here says in its own status bar why it refused (its `error`); the frame's
      // status bar tells of input that reached no window.
      if (!this.windows.has(message.window)) this.refused(message.reason);
      break;
    case 'download':
      this.downloads.part(message);
      break;
    case 'downloadEnd':
      this.downloads.end(message);
      break;
    case 'standard':
      if (message.action === 'print') {
        const win = this.windows.get(message.window);
        if (win) printWindow(win);
      } else {
        this.help.act(message);
      }
      break;
    case 'noFrame':
      if (![...this.windows.values()].some((w) => w.state.frame)) {
        this.say('La sesión está abierta, pero el marco de la aplicación todavía no está disponible.');
      }
      break;
    case 'ended':
      this.ended = true;
      this.say('La sesión ha terminado.');
      setTimeout(() => { location.href = '/?error=ended'; }, 1500);
      break;
    case 'failed':
      this.ended = true;
      this.say(`No se pudo iniciar la sesión: ${message.reason}`, 'notice refused');
      break;
    default:
      break;
    }
  }

  refused(reason) {
    const status = document.getElementById('statusbar');
    const first = status.firstChild || status.appendChild(document.createElement('span'));
    first.textContent = reason;
    first.classList.add('refused');
    this.refusedShown = first;
  }

  // Input taken since: the frame's status bar no longer tells of the refusal.
  clearRefused() {
    if (!this.refusedShown) return;
    const shown = this.refusedShown;
    this.refusedShown = null;
    if (!shown.isConnected) return;
    shown.classList.remove('refused');
    const frame = [...this.windows.values()].find((w) => w.state.frame);
    if (frame) frame.refresh();
    else shown.textContent = '';
  }

  // Brings a window to the front with the other windows of its thread, the modal ones over their
  // owners.
  raise(win) {
    if (!win.element) return;
    const thread = [...this.windows.values()].filter((w) => !w.state.frame && w.state.thread === win.state.thread);
    for (const w of thread.sort((a, b) => a.id - b.id)) w.element.style.zIndex = String(++this.z);
  }

  cycle() {
    const open = [...this.windows.values()].filter((w) => !w.state.frame && this.isActive(w));
    if (open.length < 2) return;
    const back = open.sort((a, b) => Number(a.element.style.zIndex) - Number(b.element.style.zIndex))[0];
    this.raise(back);
    back.focusControl(back.state.focus);
  }

  // Where a new window without a place of its own opens: a step right and down from the last one
  // opened, starting again at the corner when it would leave the desktop.
  cascade(width, height) {
    const step = 24;
    let [left, top] = this.lastPlaced ? this.lastPlaced.map((v) => v + step) : [8, 8];
    if (left + width > this.desktop.clientWidth || top + height > this.desktop.clientHeight) [left, top] = [8, 8];
    return [left, top];
  }

  // A place moved inside the desktop, as far as the window's size lets it.
  inside(left, top, width, height) {
    const right = Math.max(0, this.desktop.clientWidth - width);
    const bottom = Math.max(0, this.desktop.clientHeight - height);
    return [Math.max(0, Math.min(left, right)), Math.max(0, Math.min(top, bottom))];
  }

  // The child window in front that takes input, or null.
  front() {
    const open = [...this.windows.values()].filter((w) => !w.state.frame && this.isActive(w));
    return open.sort((a, b) => Number(b.element.style.zIndex) - Number(a.element.style.zIndex))[0] || null;
  }

  isActive(win) {
    return this.active?.has(win.id) ?? true;
  }

  // Windows of one thread are modal: only the newest of each thread takes input.
  arrange() {
    const newest = new Map();
    for (const win of this.windows.values()) {
      const thread = win.state.thread;
      if (!newest.has(thread) || newest.get(thread).id < win.id) newest.set(thread, win);
    }
    this.active = new Set([...newest.values()].map((w) => w.id));
    for (const win of this.windows.values()) win.setBlocked(!this.active.has(win.id));
    const top = [...newest.values()].filter((w) => !w.state.frame).pop();
    if (top) top.focusControl(top.state.focus);
  }
}

window.zemo = new App();
