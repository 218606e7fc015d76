// Small helpers shared by the client's modules: labels with "&" accelerators, icons, scaling.

// Window geometry comes in dialog units, which are measured on the font the windows were laid out
// for: a quarter of its average character width across, an eighth of its height down. Measured on
// the page's own font, every prompt, button and header gets the room its definition gave it, at any
// zoom. Without a page to measure on (the client's unit tests) the units of a 12px sans serif hold.
export const uiFont = '12px "Segoe UI", Tahoma, Arial, sans-serif';
export const dialogUnits = (averageWidth, height) => [averageWidth / 4, height / 8];
function measured() {
  const canvas = globalThis.document?.createElement('canvas');
  const context = canvas?.getContext?.('2d');
  if (!context) return [1.6, 1.7];
  context.font = uiFont;
  const sample = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
  const metrics = context.measureText(sample);
  const height = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
  return dialogUnits(metrics.width / sample.length, height || 14);
}
export const [unitX, unitY] = measured();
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

// Two kinds of input come from the keyboard. A key (a navigation or edit key, Enter, Esc, an F-key,
// or a letter or digit held with Alt or Ctrl) goes to the window as its key code: the key's base
// code plus the held modifiers. A printable character typed without Alt or Ctrl is text: it goes
// into an entry, or to a list's locator; it never is a key, even where its character code equals
// a key's ("-" is 45 like Insert, "(" 40 like Down).
export const Key = {
  MouseLeft2: 5, Enter: 13, Esc: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36, Up: 38, Down: 40,
  Insert: 45, Delete: 46, Shift: 0x100, Ctrl: 0x200, Alt: 0x400, Character: 0x800, F1: 112,
};
const namedKeys = { Enter: 13, Escape: 27, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38,
  ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46 };

// The key code of a key press, or 0 when it is a typed character or a key the windows do not know.
export function keyCode(event) {
  let base = 0;
  if (event.key in namedKeys) base = namedKeys[event.key];
  else if (/^F([1-9]|1[0-2])$/.test(event.key)) base = Key.F1 + Number(event.key.slice(1)) - 1;
  else if (event.key.length === 1 && (event.altKey || event.ctrlKey) && /^[a-z0-9]$/i.test(event.key)) {
    base = event.key.toUpperCase().charCodeAt(0);
  }
  if (!base) return 0;
  return base + (event.shiftKey ? Key.Shift : 0) + (event.ctrlKey ? Key.Ctrl : 0) + (event.altKey ? Key.Alt : 0);
}

// The character a key press types, or '' when it types none (a key, or Alt or Ctrl held).
export function typedCharacter(event) {
  if (event.altKey || event.ctrlKey || event.metaKey) return '';
  return [...event.key].length === 1 ? event.key : '';
}

// The Windows-1252 code of a character, or -1 when that code page cannot hold it.
const cp1252High = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ';
export function cp1252Code(character) {
  const code = character.codePointAt(0);
  if (code < 0x80 || (code >= 0xa0 && code <= 0xff)) return code;
  const high = cp1252High.indexOf(character);
  return high >= 0 && !'\u0081\u008d\u008f\u0090\u009d'.includes(character) ? 0x80 + high : -1;
}

// What a step locator answers: the character's code after Key.Character; 0 for a character the
// code page cannot hold.
export function characterKey(character) {
  const code = cp1252Code(character);
  return code >= 0x20 ? Key.Character + code : 0;
}
