// The browser's guess of a list move, checked against a model of the server's paging over a list of
// numbered rows: for every place a page can stand and every move, the guess (when it makes one) must
// be exactly what the server shows next. Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { Move, neighbours, predict } from '../../web/listmoves.js';

// The server's list: `start` the index of the first visible row, `selected` the highlight from 1.
function server(total, page, start, selected) {
  const all = Array.from({ length: total }, (_, i) => [`R${i + 1}`]);
  const rows = all.slice(start, start + page);
  return {
    all, page, start, selected,
    view() {
      return {
        rows, selected,
        before: neighbours(all.slice(Math.max(0, start - page), start), rows.length),
        after: neighbours(all.slice(start + rows.length, start + rows.length + page), rows.length),
        first: all.slice(0, page), last: all.slice(Math.max(0, total - page)),
      };
    },
  };
}

// What the server shows after `move`, by its rules: keyset reads of a page from the visible rows.
function serverMove(s, move) {
  const total = s.all.length;
  const lastStart = Math.max(0, total - s.page);
  const visible = Math.min(s.page, total - s.start);
  let { start, selected } = s;
  switch (move) {
  case Move.RowDown:
    if (total - (s.start + 1) >= s.page) start = s.start + 1; else { start = lastStart; selected = s.page; }
    break;
  case Move.RowUp:
    if (s.start - 1 >= 0 && s.start + visible - 1 - (s.start - 1) >= s.page) start = s.start - 1; else { start = 0; selected = 1; }
    break;
  case Move.PageDown:
    if (total - (s.start + visible) >= s.page) start = s.start + visible; else { start = lastStart; selected = s.page; }
    break;
  case Move.PageUp:
    if (s.start >= s.page) start = s.start - s.page; else { start = 0; selected = 1; }
    break;
  case Move.First: start = 0; selected = 1; break;
  case Move.Last: start = lastStart; selected = s.page; break;
  default: break;
  }
  const shown = Math.min(s.page, total - start);
  return { rows: s.all.slice(start, start + s.page), selected: Math.min(selected, shown) };
}

test('every guess is what the server shows next', () => {
  let guesses = 0;
  for (const [total, page] of [[23, 5], [10, 5], [5, 5], [3, 5], [6, 5]]) {
    for (let start = 0; start <= Math.max(0, total - page); start++) {
      const shown = Math.min(page, total - start);
      for (const move of Object.values(Move)) {
        // The browser asks for row moves only on the edge row and for page moves only from it.
        const edge = move === Move.RowUp || move === Move.PageUp ? 1 : shown;
        const s = server(total, page, start, edge);
        const guess = predict(s.view(), move);
        const what = `${total} rows, page ${page} from ${start + 1}, ${move}`;
        assert.ok(guess, `a guess for ${what}: all the rows it needs were sent`);
        guesses++;
        const next = serverMove(s, move);
        assert.deepEqual(guess.rows, next.rows, what);
        assert.equal(guess.selected, next.selected, what);
      }
    }
  }
  assert.ok(guesses > 0);
});

test('a guess keeps what it still knows, so a second key can be guessed too', () => {
  const s = server(23, 5, 5, 5);
  const once = predict(s.view(), Move.RowDown);
  assert.deepEqual(once.rows.map(([r]) => r), ['R7', 'R8', 'R9', 'R10', 'R11']);
  const twice = predict(once, Move.RowDown);
  assert.deepEqual(twice.rows.map(([r]) => r), ['R8', 'R9', 'R10', 'R11', 'R12']);
  const back = predict(twice, Move.RowUp);
  assert.deepEqual(back.rows, once.rows);
  // After a page move only the rows before are known; the next page waits for the server.
  const paged = predict(s.view(), Move.PageDown);
  assert.deepEqual(paged.rows.map(([r]) => r), ['R11', 'R12', 'R13', 'R14', 'R15']);
  assert.equal(predict(paged, Move.PageDown), null);
  assert.deepEqual(predict(paged, Move.PageUp).rows, s.view().rows);
});

test('nothing is guessed without the rows it needs', () => {
  const view = { rows: [['A'], ['B']], selected: 2, before: null, after: null, first: null, last: null };
  for (const move of Object.values(Move)) assert.equal(predict(view, move), null, move);
  assert.equal(predict({ ...view, rows: [] }, Move.First), null);
  // More rows follow, but fewer than the server would read: unknown, not the end.
  const cut = { ...view, after: { rows: [['C']], end: false } };
  assert.equal(predict(cut, Move.PageDown), null);
});
