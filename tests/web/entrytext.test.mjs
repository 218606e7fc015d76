// What an entry shows against what its session holds. A model of the session's entry (a date field
// that shows its value formatted, keeps refused text marked, and sends a value only when it differs
// from the one it sent last) meets the browser's EntryText through every sequence of a few user
// actions; after every `taken` the entry must show the session's value, refused text included.
// Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { EntryText } from '../../web/entrytext.js';

// The session's side: "d.m.yyyy" is a date shown as "dd.mm.yyyy"; anything else is refused and
// shown as typed, marked.
function session(value) {
  return {
    value, refused: '', lastSent: value,
    take(text) {
      const m = /^(\d{1,2})\.(\d{1,2})\.(\d{4})$/.exec(text);
      if (m) {
        this.value = `${m[1].padStart(2, '0')}.${m[2].padStart(2, '0')}.${m[3]}`;
        this.refused = '';
      } else {
        this.value = text;
        this.refused = 'no es una fecha válida';
      }
    },
    // What an update carries for the entry: its value only when it changed.
    update() {
      if (this.value === this.lastSent) return null;
      this.lastSent = this.value;
      return this.value;
    },
  };
}

const typings = ['5.3.2026', '05.03.2026', 'abc', '31.2', '05.03.2026 '];

// Every sequence of `length` typings, each left and taken in turn.
function* sequences(length) {
  if (length === 0) { yield []; return; }
  for (const rest of sequences(length - 1)) for (const t of typings) yield [...rest, t];
}

test('after every taken the entry shows what the session holds', () => {
  // The user leaves the entry with Tab (it loses the focus) or with Enter (it keeps it).
  for (const sequence of sequences(3)) {
    for (const keepsFocus of [false, true]) {
      const s = session('01.01.2026');
      const entry = new EntryText(s.value);
      for (const typed of sequence) {
        let shown = typed;
        const sent = entry.left(shown);
        if (sent !== null) s.take(sent);
        const value = s.update();
        if (value !== null) shown = entry.received(value, shown, keepsFocus);
        shown = entry.received(s.value, shown, keepsFocus); // taken
        assert.equal(shown, s.value, `after ${sequence.join(' | ')}${keepsFocus ? ' with Enter' : ''}`);
      }
    }
  }
});

test('text typed while the answer to earlier input arrives is kept', () => {
  const entry = new EntryText('01.01.2026');
  assert.equal(entry.left('5.3.2026'), '5.3.2026');
  // The user types on before the session's formatted value arrives.
  assert.equal(entry.received('05.03.2026', '6.3.2026', true), '6.3.2026');
  assert.equal(entry.left('6.3.2026'), '6.3.2026', 'and sent when they leave the entry');
});

test('a locator entry sends the same text again, another entry does not', () => {
  const entry = new EntryText('SUST');
  assert.equal(entry.left('SUST'), null);
  assert.equal(entry.left('SUST', true), 'SUST');
});
