// What a list shows after a navigation key, worked out in the browser from the rows the server sent
// around the visible page, so the move is painted in the frame of the key press. The server applies
// the same key to its own list and its answer replaces this guess; the rules here mirror its paging:
//
// - Down on the last row moves the rows on by one (the highlight stays on the last row); Up on the
//   first row moves them back by one.
// - PgDn shows the page after the visible rows when a whole page follows, with the highlight at the
//   same place; otherwise the list's last page with its last row highlighted. PgUp the same way back.
// - Home shows the first page, its first row highlighted; End the last page, its last row.
//
// A view is { rows, selected, before, after, first, last }: `rows` the visible rows, `selected` the
// highlighted one from 1; `before` and `after` are { rows, end } or null when unknown: up to a page
// of rows just before the first visible row (nearest last) and after the last (nearest first), `end`
// true when the list ends within them; `first` and `last` the list's first and last pages, or null.

export const Move = { RowDown: 'RowDown', RowUp: 'RowUp', PageDown: 'PageDown', PageUp: 'PageUp', First: 'First', Last: 'Last' };

// The neighbours as the server sends them: it sends up to a page, so fewer rows mean the list ends.
export function neighbours(rows, page) {
  if (!Array.isArray(rows)) return null;
  return { rows, end: rows.length < page };
}

// Keeps the `page` rows nearest to the visible ones; dropping rows loses the knowledge of the end.
function nearestBefore(rows, end, page) {
  return rows.length > page ? { rows: rows.slice(rows.length - page), end: false } : { rows, end };
}
function nearestAfter(rows, end, page) {
  return rows.length > page ? { rows: rows.slice(0, page), end: false } : { rows, end };
}

// The view after `move`, or null when the rows it needs are not known.
export function predict(view, move) {
  const { rows, before, after } = view;
  const page = rows.length;
  if (page === 0) return null;
  switch (move) {
  case Move.RowDown:
    if (!after) return null;
    if (after.rows.length === 0) return after.end ? { ...view } : null;
    return {
      ...view,
      rows: [...rows.slice(1), after.rows[0]],
      before: before && nearestBefore([...before.rows, rows[0]], before.end, page),
      after: { rows: after.rows.slice(1), end: after.end },
    };
  case Move.RowUp:
    if (!before) return null;
    if (before.rows.length === 0) return before.end ? { ...view } : null;
    return {
      ...view,
      rows: [before.rows[before.rows.length - 1], ...rows.slice(0, -1)],
      before: { rows: before.rows.slice(0, -1), end: before.end },
      after: after && nearestAfter([rows[rows.length - 1], ...after.rows], after.end, page),
    };
  case Move.PageDown: {
    if (!after) return null;
    if (after.rows.length >= page) {
      return {
        ...view,
        rows: after.rows.slice(0, page),
        before: nearestBefore(rows, before !== null && before.end && before.rows.length === 0, page),
        after: after.rows.length > page ? { rows: after.rows.slice(page), end: after.end } : null,
      };
    }
    if (!after.end) return null;
    const all = [...rows, ...after.rows];
    const shown = all.slice(all.length - page);
    return {
      ...view,
      rows: shown,
      selected: shown.length,
      before: before && nearestBefore([...before.rows, ...all.slice(0, all.length - page)], before.end, page),
      after: { rows: [], end: true },
    };
  }
  case Move.PageUp: {
    if (!before) return null;
    if (before.rows.length >= page) {
      return {
        ...view,
        rows: before.rows.slice(before.rows.length - page),
        before: before.rows.length > page ? { rows: before.rows.slice(0, before.rows.length - page), end: before.end } : null,
        after: nearestAfter(rows, after !== null && after.end && after.rows.length === 0, page),
      };
    }
    if (!before.end) return null;
    const all = [...before.rows, ...rows];
    return {
      ...view,
      rows: all.slice(0, page),
      selected: 1,
      before: { rows: [], end: true },
      after: after && nearestAfter([...all.slice(page), ...after.rows], after.end, page),
    };
  }
  case Move.First:
    if (!view.first || view.first.length === 0) return null;
    return { ...view, rows: view.first, selected: 1, before: { rows: [], end: true }, after: null };
  case Move.Last:
    if (!view.last || view.last.length === 0) return null;
    return { ...view, rows: view.last, selected: view.last.length, before: null, after: { rows: [], end: true } };
  default:
    return null;
  }
}
