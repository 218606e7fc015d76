// A list control drawn from its parsed format: column widths, justification and indents, headers
// (with group headers above them), right borders, resizable columns, and the highlighted row. The
// server sends the visible rows; moving past them asks the window for the next page with the keys
// it alerts.
import { Key, keyCode, unitX } from './text.js';

const align = { L: 'left', R: 'right', C: 'center', D: 'right' };

export class ListView {
  constructor(win, state) {
    this.win = win;
    this.number = state.number;
    this.element = document.createElement('div');
    this.element.className = 'ctl list';
    this.element.tabIndex = 0;
    this.element.setAttribute('role', 'grid');
    this.table = document.createElement('table');
    this.element.append(this.table);
    this.state = state;
    this.build();
    this.element.addEventListener('keydown', (event) => this.key(event));
    this.element.addEventListener('wheel', (event) => this.wheel(event), { passive: true });
    this.element.addEventListener('focus', () => this.win.focused(this.number));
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
    this.rows(this.state.rows || []);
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

  rows(rows) {
    const columns = (this.state.format || { columns: [] }).columns;
    this.body.textContent = '';
    rows.forEach((cells, i) => {
      const tr = document.createElement('tr');
      tr.dataset.row = i + 1;
      columns.forEach((column, c) => {
        const td = document.createElement('td');
        td.textContent = cells[c] ?? '';
        td.style.textAlign = align[column.just];
        if (column.indent) {
          const side = column.just === 'R' || column.just === 'D' ? 'paddingRight' : 'paddingLeft';
          td.style[side] = `${Math.round(column.indent * unitX)}px`;
        }
        if (column.border) td.classList.add('border');
        tr.append(td);
      });
      tr.addEventListener('mousedown', () => this.choose(i + 1));
      tr.addEventListener('dblclick', () => this.win.alertKey(this.number, Key.MouseLeft2));
      this.body.append(tr);
    });
    this.highlight(this.state.selected);
  }

  update(changes) {
    Object.assign(this.state, changes);
    if ('format' in changes) this.build();
    else if ('rows' in changes) this.rows(this.state.rows);
    else if ('selected' in changes) this.highlight(this.state.selected);
  }

  highlight(selected) {
    for (const tr of this.body.children) {
      const on = Number(tr.dataset.row) === selected;
      tr.classList.toggle('highlighted', on);
      if (on) tr.scrollIntoView({ block: 'nearest' });
    }
  }

  choose(row) {
    if (row < 1 || row > (this.state.rows || []).length) return;
    this.state.selected = row;
    this.highlight(row);
    this.win.send({ type: 'select', control: this.number, row });
  }

  key(event) {
    const count = (this.state.rows || []).length;
    const at = this.state.selected || 0;
    const moves = {
      ArrowDown: [at + 1, Key.Down], ArrowUp: [at - 1, Key.Up],
      PageDown: [count, Key.PageDown], PageUp: [1, Key.PageUp], Home: [1, Key.Home], End: [count, Key.End],
    };
    if (event.key in moves && !event.altKey && !event.ctrlKey) {
      event.preventDefault();
      const [row, code] = moves[event.key];
      // Within the page the highlight moves here; at its edges, for a second PgUp/PgDn and for
      // Home/End (the first and last record, not the page's), the window is asked for other rows
      // when it takes the key.
      const ends = event.key === 'Home' || event.key === 'End';
      const pages = event.key === 'PageDown' || event.key === 'PageUp';
      if ((ends && this.win.alerted(code)) || (pages && row === at) || row < 1 || row > count) {
        this.win.alertKey(this.number, code);
      } else {
        this.choose(row);
      }
      return;
    }
    // Typed characters move the list's step locator, when the window alerts them.
    if (event.key.length === 1 && !event.altKey && !event.ctrlKey && this.win.alerted(keyCode(event))) {
      event.preventDefault();
      this.win.alertKey(this.number, keyCode(event));
    }
  }

  wheel(event) {
    const el = this.element;
    if (event.deltaY > 0 && el.scrollTop + el.clientHeight >= el.scrollHeight - 1) this.win.alertKey(this.number, Key.Down, true);
    if (event.deltaY < 0 && el.scrollTop <= 0) this.win.alertKey(this.number, Key.Up, true);
  }
}
