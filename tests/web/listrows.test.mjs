// A list's rows sent as places among the rows the browser held: resolved against the held state,
// merged, they are the rows the session holds. Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { resolveRows } from '../../web/listrows.js';

const rowsOf = (first, count) => Array.from({ length: count }, (_, i) => [`A${first + i}`, `${first + i}`]);

test('places name the rows held before the update, across all five members', () => {
  const held = {
    rows: rowsOf(4, 3), before: rowsOf(1, 3), after: rowsOf(7, 3), first: rowsOf(1, 3), last: rowsOf(20, 3),
  };
  const cases = [
    {
      what: 'PgDn: the page after becomes the page, the page becomes the rows before, three new rows',
      change: { rows: [6, 7, 8], before: [0, 1, 2], after: rowsOf(10, 3) },
      want: { rows: rowsOf(7, 3), before: rowsOf(4, 3), after: rowsOf(10, 3) },
    },
    {
      what: 'Down: a row from each neighbour page, one new row at the end',
      change: { rows: [1, 2, 6], before: [4, 5, 0], after: [7, 8, rowsOf(10, 1)[0]] },
      want: { rows: rowsOf(5, 3), before: rowsOf(2, 3), after: rowsOf(8, 3) },
    },
    {
      what: 'End: the last page (places 12 to 14), the rows before it new',
      change: { rows: [12, 13, 14], before: rowsOf(17, 3), after: [] },
      want: { rows: rowsOf(20, 3), before: rowsOf(17, 3), after: [] },
    },
    {
      what: 'first and last changed: texts and places mixed',
      change: { first: [rowsOf(0, 1)[0], 9, 10], last: [13, 14, rowsOf(23, 1)[0]] },
      want: { first: [rowsOf(0, 1)[0], ...rowsOf(1, 2)], last: rowsOf(21, 3) },
    },
  ];
  for (const c of cases) {
    const state = structuredClone(held);
    Object.assign(state, resolveRows(state, structuredClone(c.change)));
    assert.deepEqual(state, { ...held, ...c.want }, c.what);
  }
});

test('a change without rows is left as it is, and every place counts the rows before the change', () => {
  const held = { rows: rowsOf(1, 2), before: [], after: rowsOf(3, 2), first: rowsOf(1, 2), last: rowsOf(3, 2) };
  const change = { selected: 2, text: 'x' };
  assert.equal(resolveRows(held, change), change);
  assert.deepEqual(change, { selected: 2, text: 'x' });
  // `rows` takes places 2 and 3 (the old rows after); `after` names place 0, the old first row,
  // not the new first row, which place 0 would be if `rows` were resolved into the held state first.
  const moved = resolveRows(held, { rows: [2, 3], after: [0] });
  assert.deepEqual(moved, { rows: rowsOf(3, 2), after: rowsOf(1, 1) });
  assert.deepEqual(held.rows, rowsOf(1, 2), 'the held state is read, not changed');
});

test('a place the browser does not hold is refused, not shown as some other row', () => {
  const held = { rows: rowsOf(1, 2), before: [], after: [], first: rowsOf(1, 2), last: rowsOf(1, 2) };
  for (const place of [6, -1]) assert.throws(() => resolveRows(held, { rows: [place] }), RangeError, String(place));
  // A list opened without neighbour members holds only its rows.
  assert.deepEqual(resolveRows({ rows: rowsOf(1, 2) }, { rows: [1, 0] }).rows, [rowsOf(2, 1)[0], rowsOf(1, 1)[0]]);
});
