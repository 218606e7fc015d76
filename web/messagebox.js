// Message boxes: modal over the whole page, with their icon, buttons and default button. The keys
// work as on the desktop: arrows and Tab move between the buttons, the underlined letter answers
// (with or without Alt), Enter presses the focused button, and Esc answers Cancel, else No, and
// closes a box whose only button is Aceptar.
import { accelerator, buttonLabels, setLabel } from './text.js';

// The answer Esc gives, or null when the box has no way out but its own buttons.
export function escapeAnswer(buttons) {
  if (buttons.includes('cancel')) return 'cancel';
  if (buttons.includes('no')) return 'no';
  if (buttons.length === 1 && buttons[0] === 'ok') return 'ok';
  return null;
}

// The button whose underlined letter is `letter`, or null.
export function buttonFor(buttons, letter) {
  return buttons.find((name) => accelerator(buttonLabels[name] || '') === letter) || null;
}

export class MessageBoxes {
  constructor(send) {
    this.send = send;
    this.open = new Map();
  }

  show(box) {
    this.close(box.id);
    const overlay = document.createElement('div');
    overlay.className = 'overlay';
    const dialog = document.createElement('div');
    dialog.className = 'msgbox';
    dialog.setAttribute('role', 'alertdialog');
    dialog.dataset.box = box.id;
    const title = document.createElement('div');
    title.className = 'titlebar';
    title.textContent = box.caption;
    const content = document.createElement('div');
    content.className = 'content';
    if (box.icon !== 'none') {
      const icon = document.createElement('img');
      icon.src = `/icons/${box.icon}.svg`;
      icon.alt = box.icon;
      content.append(icon);
    }
    const text = document.createElement('div');
    text.className = 'text';
    for (const [i, line] of box.text.split('|').entries()) {
      if (i > 0) text.append(document.createElement('br'));
      text.append(line);
    }
    content.append(text);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    let chosen = null;
    for (const name of box.buttons) {
      const button = document.createElement('button');
      setLabel(button, buttonLabels[name] || name);
      button.dataset.button = name;
      button.addEventListener('click', () => this.answer(box.id, name));
      buttons.append(button);
      if (name === box.default) chosen = button;
    }
    dialog.addEventListener('keydown', (event) => this.key(event, box, buttons));
    dialog.append(title, content, buttons);
    overlay.append(dialog);
    document.body.append(overlay);
    this.open.set(box.id, overlay);
    (chosen || buttons.firstChild)?.focus();
  }

  key(event, box, buttons) {
    const all = [...buttons.children];
    const at = all.indexOf(document.activeElement);
    const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key]
      ?? (event.key === 'Tab' ? (event.shiftKey ? -1 : 1) : 0);
    // Everything a box does not use stops here, so no key reaches the window under it.
    event.stopPropagation();
    if (step) {
      event.preventDefault();
      all[(Math.max(at, 0) + step + all.length) % all.length].focus();
      return;
    }
    if (event.key === 'Escape') {
      event.preventDefault();
      const answer = escapeAnswer(box.buttons);
      if (answer) this.answer(box.id, answer);
      return;
    }
    if (event.key.length === 1 && !event.ctrlKey) {
      const name = buttonFor(box.buttons, event.key.toLowerCase());
      if (name) {
        event.preventDefault();
        this.answer(box.id, name);
      }
    }
  }

  answer(id, button) {
    this.send({ type: 'answer', box: id, button });
  }

  close(id) {
    this.open.get(id)?.remove();
    this.open.delete(id);
  }

  any() { return this.open.size > 0; }
  clear() { for (const id of [...this.open.keys()]) this.close(id); }
}
