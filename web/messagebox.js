// Message boxes: modal over the whole page, with their icon, buttons and default button.
import { buttonLabels } from './text.js';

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
      button.textContent = buttonLabels[name] || name;
      button.dataset.button = name;
      button.addEventListener('click', () => this.answer(box.id, name));
      buttons.append(button);
      if (name === box.default) chosen = button;
    }
    dialog.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && box.buttons.includes('cancel')) {
        event.preventDefault();
        this.answer(box.id, 'cancel');
      }
    });
    dialog.append(title, content, buttons);
    overlay.append(dialog);
    document.body.append(overlay);
    this.open.set(box.id, overlay);
    (chosen || buttons.firstChild)?.focus();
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
