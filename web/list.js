// A list control drawn from its parsed format: column widths, justification and indents, headers
// (with group headers above them), right borders, resizable columns, and the highlighted row.
//
// The server sends the visible rows and the rows around them. A move is shown here at once (within
// the page, or from those rows) and sent to the window as a numbered input; what the server sends
// meanwhile is kept but not shown, and once the window reports the last such input taken, the list
// shows the server's rows again. So a late answer to an earlier key never puts the highlight back,
// and the server has the last word.
//
// Beside the rows stands a scrollbar whose thumb shows where the visible rows are in the whole list
// (scrollbar.js); the rows scroll sideways when their columns are wider than the list.
import { Move, neighbours, predict } from './listmoves.js';
import { ScrollBar } from './scrollbar.js';
import { Key, characterKey, typedCharacter, unitX } from './text.js';
import { keyAction, menuItems, showMenu } from './listmenu.js';
import { resolveRows } from './listrows.js';

const align = { L: 'left', R: 'right', C: 'center', D: 'right' };
const sideStep = 40; // pixels a Left or Right key scrolls the rows sideways

export class ListView {
  constructor(win, state) {
    this.win = win;
    this.number = state.number;
    this.element = document.createElement('div');
    this.element.className = 'ctl list';
    this.element.tabIndex = 0;
    this.element.setAttribute('role', 'grid');
    this.table = document.createElement('table');
    this.scroller = document.createElement('div');
    this.scroller.className = 'list-rows';
    this.scroller.append(this.table);
    this.bar = new ScrollBar({
      page: (step) => (step < 0 ? this.move(Key.PageUp, Move.PageUp) : this.move(Key.PageDown, Move.PageDown)),
      jump: (place) => this.numbered({ type: 'scroll', control: this.number, place }),
    });
    this.element.append(this.scroller, this.bar.element);
    this.state = state; // what the server sent last
    this.pending = 0; // the newest numbered input not yet taken by the window
    this.shown = null;
    this.build();
    this.element.addEventListener('keydown', (event) => this.key(event));
    this.element.addEventListener('wheel', (event) => this.wheel(event), { passive: true });
    this.element.addEventListener('focus', () => this.win.focused(this.number));
    this.element.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      showMenu(event.clientX, event.clientY, menuItems(this.state), (action) => this.action(action));
    });
  }

  build() {
    const format = this.state.format || { columns: [], groups: [] };
    this.table.textContent = '';
    const colgroup = document.createElement('colgroup');
    for (const column of format.columns) {
      const col = document.createElement('col');
      col.style.width = `${Math.round(column.width * unitX)}px`;
      colgroup.append(col);
    }
    this.table.append(colgroup);
    this.cols = [...colgroup.children];
    const head = document.createElement('thead');
    if (format.groups.length) {
      const row = document.createElement('tr');
      row.className = 'group-header';
      for (let i = 0; i < format.columns.length;) {
        const group = format.groups.find((g) => g.first === i);
        const th = document.createElement('th');
        if (group) {
          th.colSpan = group.count;
          th.textContent = group.header;
          th.style.textAlign = align[group.headerJust];
          if (group.border) th.classList.add('border');
          i += group.count;
        } else {
          i += 1;
        }
        row.append(th);
      }
      head.append(row);
    }
    const headers = document.createElement('tr');
    format.columns.forEach((column, i) => {
      const th = document.createElement('th');
      th.textContent = column.header;
      th.style.textAlign = align[column.headerJust];
      if (column.headerIndent) th.style.paddingLeft = `${Math.round(column.headerIndent * unitX)}px`;
      if (column.border) th.classList.add('border');
      if (column.resizable) th.append(this.grip(i));
      headers.append(th);
    });
    head.append(headers);
    this.table.append(head);
    this.body = document.createElement('tbody');
    this.table.append(this.body);
    this.show(this.serverView());
    requestAnimationFrame(() => this.fitRows());
  }

  // The session pages by as many rows as the list's height holds (a row per 10 dialog units, less
  // one for the headers); each row takes its share of the height, so a full page fills the list.
  fitRows() {
    const height = (this.state.at || [])[3] || 0;
    const pageRows = Math.max(1, Math.floor((height - 10) / 10));
    const free = this.scroller.clientHeight - (this.table.tHead?.offsetHeight || 0);
    if (free > 0) this.body.style.setProperty('--row-height', `${Math.floor(free / pageRows)}px`);
    this.bar.draw();
  }

  // The server's state as a view of the list (listmoves.js).
  serverView() {
    const s = this.state;
    const rows = s.rows || [];
    return {
      rows, selected: s.selected || 0, tips: s.tips || [], styles: s.styles || [],
      before: neighbours(s.before, rows.length), after: neighbours(s.after, rows.length),
      first: s.first || null, last: s.last || null, place: s.place,
    };
  }

  show(view) {
    this.shown = view;
    this.rows(view.rows, view.tips || [], view.styles || []);
    this.highlight(view.selected);
    // A move worked out here keeps the thumb where it was until the session's place arrives.
    this.bar.show(view.place);
  }

  grip(index) {
    const grip = document.createElement('span');
    grip.className = 'grip';
    grip.addEventListener('mousedown', (down) => {
      down.preventDefault();
      const col = this.cols[index];
      const start = down.clientX;
      const width = col.getBoundingClientRect().width || parseInt(col.style.width, 10);
      const move = (event) => { col.style.width = `${Math.max(12, width + event.clientX - start)}px`; };
      const up = () => { window.removeEventListener('mousemove', move); window.removeEventListener('mouseup', up); };
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', up);
    });
    return grip;
  }

  // Draws the rows, reusing the rows and cells already there: only texts that differ change.
  // A row's tooltip and style come with the session's rows; a row shown ahead of them has no
  // tooltip yet. The style is a class, row-<style> (an expired policy, one expiring soon), which the
  // tooltip puts in words.
  rows(rows, tips, styles) {
    const columns = (this.state.format || { columns: [] }).columns;
    rows.forEach((cells, i) => {
      let tr = this.body.children[i];
      if (!tr) tr = this.body.appendChild(this.row(i + 1, columns));
      if (tr.title !== (tips[i] || '')) tr.title = tips[i] || '';
      const style = styles[i] ? `row-${styles[i]}` : '';
      for (const drawn of [...tr.classList]) if (drawn.startsWith('row-') && drawn !== style) tr.classList.remove(drawn);
      if (style) tr.classList.add(style);
      columns.forEach((column, c) => {
        const td = tr.children[c];
        const text = cells[c] ?? '';
        if (td.textContent !== text) td.textContent = text;
      });
    });
    while (this.body.children.length > rows.length) this.body.lastChild.remove();
  }

  row(number, columns) {
    const tr = document.createElement('tr');
    tr.dataset.row = number;
    for (const column of columns) {
      const td = document.createElement('td');
      td.style.textAlign = align[column.just];
      if (column.indent) {
        const side = column.just === 'R' || column.just === 'D' ? 'paddingRight' : 'paddingLeft';
        td.style[side] = `${Math.round(column.indent * unitX)}px`;
      }
      if (column.border) td.classList.add('border');
      tr.append(td);
    }
    tr.addEventListener('mousedown', () => this.choose(number));
    tr.addEventListener('dblclick', () => this.win.alertKey(this.number, Key.MouseLeft2));
    return tr;
  }

  // `changes` names rows the list held by their places (listrows.js); they are resolved in `changes`
  // itself, which the window then keeps as the control's state too.
  update(changes) {
    Object.assign(this.state, resolveRows(this.state, changes));
    if ('format' in changes) this.build();
    else if (!this.pending) this.show(this.serverView());
  }

  // The window took numbered input `seq`: once it is the newest, the server's rows are shown again.
  taken(seq) {
    if (!this.pending || seq < this.pending) return;
    this.pending = 0;
    this.show(this.serverView());
  }

  highlight(selected) {
    let row = null;
    for (const tr of this.body.children) {
      const on = Number(tr.dataset.row) === selected;
      if (tr.classList.contains('highlighted') !== on) tr.classList.toggle('highlighted', on);
      if (on) row = tr;
    }
    // Scrolled into view just before the frame is drawn, not here: measuring the list now would make
    // the browser lay it out twice for one key.
    if (row && !this.scrollPending) {
      this.scrollPending = true;
      requestAnimationFrame(() => {
        this.scrollPending = false;
        this.body.querySelector('tr.highlighted')?.scrollIntoView({ block: 'nearest' });
      });
    }
  }

  // Sends an input the window numbers and reports back once taken.
  numbered(message) {
    this.pending = this.win.sendNumbered(message);
  }

  choose(row) {
    if (row < 1 || row > this.shown.rows.length) return;
    this.show({ ...this.shown, selected: row });
    this.numbered({ type: 'select', control: this.number, row });
  }

  // A key the window alerts, with what it will show worked out here when the rows for it are known.
  move(code, move) {
    if (!this.win.alerted(code)) return;
    const next = move && predict(this.shown, move);
    // Rows worked out here have no tooltips until the session's own arrive; those already on screen
    // keep their style, those coming into view get theirs with the session's rows.
    if (next && next.rows !== this.shown.rows) {
      const styled = new Map(this.shown.rows.map((row, i) => [row, this.shown.styles[i] || '']));
      this.show({ ...next, tips: [], styles: next.rows.map((row) => styled.get(row) || '') });
    } else if (next) {
      this.show(next);
    }
    this.numbered({ type: 'key', control: this.number, key: code });
  }

  // Asks the window for a list action (the context menu's, or Ctrl+E and Ctrl+H).
  action(name) {
    this.win.send({ type: 'action', control: this.number, action: name });
  }

  key(event) {
    const asked = keyAction(event, this.state.actions || 0);
    if (asked) {
      event.preventDefault();
      event.stopPropagation();
      this.action(asked);
      return;
    }
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      const box = this.element.getBoundingClientRect();
      showMenu(box.left + 20, box.top + 20, menuItems(this.state), (action) => this.action(action));
      return;
    }
    const count = this.shown.rows.length;
    const at = this.shown.selected || 0;
    const moves = {
      ArrowDown: [at + 1, Key.Down, Move.RowDown], ArrowUp: [at - 1, Key.Up, Move.RowUp],
      PageDown: [count, Key.PageDown, Move.PageDown], PageUp: [1, Key.PageUp, Move.PageUp],
      Home: [1, Key.Home, Move.First], End: [count, Key.End, Move.Last],
    };
    if (event.key in moves && !event.altKey && !event.ctrlKey) {
      event.preventDefault();
      const [row, code, move] = moves[event.key];
      // Within the page the highlight moves here; at its edges, for a second PgUp/PgDn and for
      // Home/End (the first and last record, not the page's), the window moves the list.
      const ends = event.key === 'Home' || event.key === 'End';
      const pages = event.key === 'PageDown' || event.key === 'PageUp';
      if ((ends && this.win.alerted(code)) || (pages && row === at) || row < 1 || row > count) {
        this.move(code, move);
      } else {
        this.choose(row);
      }
      return;
    }
    // Left and Right scroll the rows sideways, to columns wider than the list shows.
    if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && !event.altKey && !event.ctrlKey) {
      event.preventDefault();
      this.scroller.scrollBy({ left: (event.key === 'ArrowRight' ? 1 : -1) * sideStep });
      return;
    }
    // Insert and Delete act on this list, as its own buttons would, when it offers the action.
    const edits = { Insert: [1, 'insert'], Delete: [4, 'delete'] };
    if (event.key in edits && !event.altKey && !event.ctrlKey && !event.shiftKey) {
      const [bit, action] = edits[event.key];
      if (this.state.actions & bit) {
        event.preventDefault();
        this.win.sendNumbered({ type: 'action', control: this.number, action });
      }
      return;
    }
    const typed = typedCharacter(event);
    if (typed) {
      event.preventDefault();
      this.typeToLocator(typed);
    }
  }

  // A character typed on the list is text for its locator, never a key: it goes into the entry of
  // an entry locator (which takes the focus, so that the rest of the typing follows it), or to a
  // step locator as the character's own code.
  typeToLocator(character) {
    const entry = this.state.locator ? this.win.controls.get(this.state.locator) : null;
    if (entry) {
      this.win.typeInto(entry, character);
      return;
    }
    const step = characterKey(character);
    if (step && this.win.alerted(step)) this.numbered({ type: 'key', control: this.number, key: step });
  }

  wheel(event) {
    const el = this.scroller;
    // The wheel past the list's edge is Down or Up: a scroll when the highlight is on the edge row.
    const { rows, selected } = this.shown;
    if (event.deltaY > 0 && el.scrollTop + el.clientHeight >= el.scrollHeight - 1) {
      this.move(Key.Down, selected === rows.length ? Move.RowDown : null);
    }
    if (event.deltaY < 0 && el.scrollTop <= 0) this.move(Key.Up, selected === 1 ? Move.RowUp : null);
  }
}
