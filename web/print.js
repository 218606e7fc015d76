// Printing as a clean page: a caption, facts (a report's date), then lists of rows, one after
// another with a page break between them; none of a window's chrome (title bar, buttons, tabs).
// A report sends its whole page, every band and every row (reportPage); any other window prints
// what it shows (windowPage). The page exists only while the browser's print dialog is open; the
// print stylesheet shows nothing else.
import { plainLabel } from './text.js';

const align = { L: 'left', R: 'right', C: 'center', D: 'right' };

function newPage(caption) {
  const page = document.createElement('article');
  page.id = 'print-page';
  const title = document.createElement('h1');
  title.textContent = caption;
  page.append(title);
  return page;
}

function factsOf(texts) {
  const facts = document.createElement('p');
  facts.className = 'print-facts';
  for (const text of texts) {
    const fact = document.createElement('span');
    fact.textContent = text;
    facts.append(fact);
  }
  return facts;
}

// The page of a report from the lines the session sent (one JSON value a line): first the title
// and facts, then each band's heading and columns followed by its rows.
export function reportPage(text) {
  let page = newPage('');
  let body = null;
  let columns = [];
  for (const line of text.split('\n')) {
    if (!line.trim()) continue;
    const item = JSON.parse(line);
    if (Array.isArray(item)) {
      if (!body) continue;
      const tr = document.createElement('tr');
      columns.forEach((column, i) => {
        const td = document.createElement('td');
        td.textContent = item[i] ?? '';
        td.style.textAlign = align[column.just] || 'left';
        tr.append(td);
      });
      body.append(tr);
    } else if ('title' in item) {
      page = newPage(item.title);
      if ((item.facts || []).length) page.append(factsOf(item.facts));
    } else if ('band' in item) {
      columns = item.columns || [];
      const section = document.createElement('section');
      section.className = 'print-list';
      if (item.band) {
        const heading = document.createElement('h2');
        heading.textContent = item.band;
        section.append(heading);
      }
      const table = document.createElement('table');
      const head = table.createTHead().insertRow();
      for (const column of columns) {
        const th = document.createElement('th');
        th.textContent = column.header;
        th.style.textAlign = align[column.just] || 'left';
        head.append(th);
      }
      body = table.createTBody();
      section.append(table);
      page.append(section);
    }
  }
  return page;
}

// The page for `win` (a ChildWindow), built from what it shows: the values of its visible entries
// with their prompts, the chosen tab of each visible sheet and each visible list's rows on screen.
export function windowPage(win) {
  const page = newPage(win.state.caption);
  const texts = [];
  const entries = [...win.controls.values()];
  const named = (name) => entries.find((e) => e.state.name === name);
  for (const { state } of entries) {
    if (!state.visible) continue;
    let text = '';
    if (state.kind === 'entry') {
      const prompt = named(`${state.name}:PROMPT`);
      text = `${prompt ? plainLabel(prompt.state.text).replace(/\s*:\s*$/, '') : state.name}: ${state.value}`;
    } else if (state.kind === 'sheet') {
      const chosen = entries.find((e) => e.state.kind === 'tab' && e.state.number === state.selected);
      if (chosen && entries.filter((e) => e.state.kind === 'tab' && e.state.parent === state.number).length > 1) {
        text = plainLabel(chosen.state.text);
      }
    }
    if (text) texts.push(text);
  }
  if (texts.length) page.append(factsOf(texts));
  for (const { state, list } of entries) {
    if (!list || !state.visible) continue;
    const table = list.table.cloneNode(true);
    table.removeAttribute('style');
    for (const row of table.querySelectorAll('tr')) row.classList.remove('highlighted');
    for (const grip of table.querySelectorAll('.grip')) grip.remove();
    const section = document.createElement('section');
    section.className = 'print-list';
    section.append(table);
    page.append(section);
  }
  return page;
}

// Opens the browser's print dialog on `page`, and removes the page afterwards.
function printPage(page) {
  document.getElementById('print-page')?.remove();
  document.body.append(page);
  const done = () => {
    page.remove();
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
}

export function printWindow(win) { printPage(windowPage(win)); }

export function printReport(text) { printPage(reportPage(text)); }
