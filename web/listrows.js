// A list's rows as an update sends them: each row of `rows`, `before`, `after`, `first` and `last`
// is either its texts or the place of a row the browser held before this update, counted from 0
// through the visible rows, then the rows before, after, first and last. A page move sends the rows
// that came into view in full and the rest as places.

export const rowMembers = ['rows', 'before', 'after', 'first', 'last'];

// Replaces, in `change`, every place by the row `held` (the list's state before the change) holds
// there, so that `change` can be merged into the state. A place outside the held rows is a fault of
// the session and throws rather than showing a wrong row.
export function resolveRows(held, change) {
  if (!rowMembers.some((member) => member in change)) return change;
  const all = rowMembers.flatMap((member) => held[member] || []);
  for (const member of rowMembers) {
    const rows = change[member];
    if (!Array.isArray(rows)) continue;
    change[member] = rows.map((row) => {
      if (!Number.isInteger(row)) return row;
      if (row < 0 || row >= all.length) throw new RangeError(`row ${row} of ${member}: the list holds ${all.length}`);
      return all[row];
    });
  }
  return change;
}
