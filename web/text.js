// Small helpers shared by the client's modules: labels with "&" accelerators, icons, scaling.

// Window geometry comes in dialog units; these turn them into pixels.
export const unitX = 1.6;
export const unitY = 1.7;
export const px = (units, scale) => `${Math.round(units * scale)}px`;

// The letter a label's "&" marks ("&Borrar" -> "b"), or "" when it has none. "&&" is a plain "&".
export function accelerator(text) {
  for (let i = 0; i < text.length - 1; i++) {
    if (text[i] === '&') {
      if (text[i + 1] === '&') { i++; continue; }
      return text[i + 1].toLowerCase();
    }
  }
  return '';
}

// Fills `element` with the label, its accelerator letter underlined.
export function setLabel(element, text) {
  element.textContent = '';
  let marked = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '&' && i + 1 < text.length) {
      const next = text[++i];
      if (next !== '&' && !marked) {
        const u = document.createElement('u');
        u.className = 'key';
        u.textContent = next;
        element.append(u);
        marked = true;
        continue;
      }
      element.append(next);
      continue;
    }
    element.append(c);
  }
}

export const plainLabel = (text) => text.replace(/&(.)/g, '$1');

// Our own drawings for the icon names window definitions give ("Aceptar.ICO" -> aceptar.svg).
const icons = new Set(['a', 'b', 'c', 'select', 'exits', 'aceptar', 'cancelar']);
export function iconUrl(name) {
  const base = name.toLowerCase().replace(/\.ico$/, '');
  return icons.has(base) ? `/icons/${base}.svg` : null;
}

// Message-box buttons, each with the letter that answers it underlined.
export const buttonLabels = {
  ok: '&Aceptar', yes: '&Sí', no: '&No', cancel: '&Cancelar', abort: 'A&nular', retry: '&Reintentar', ignore: '&Omitir',
};

// Key codes the windows alert: the key's base code plus the held modifiers.
export const Key = {
  MouseLeft2: 5, Enter: 13, Esc: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36, Up: 38, Down: 40,
  Shift: 0x100, Ctrl: 0x200, Alt: 0x400, F1: 112,
};
export function keyCode(event) {
  let base = 0;
  const named = { Enter: 13, Escape: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38,
    ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46 };
  if (event.key in named) base = named[event.key];
  else if (/^F([1-9]|1[0-2])$/.test(event.key)) base = Key.F1 + Number(event.key.slice(1)) - 1;
  else if (event.key.length === 1) base = event.key.toUpperCase().charCodeAt(0);
  if (!base) return 0;
  return base + (event.shiftKey ? Key.Shift : 0) + (event.ctrlKey ? Key.Ctrl : 0) + (event.altKey ? Key.Alt : 0);
}
