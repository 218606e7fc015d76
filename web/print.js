// Printing a window as a clean page: its caption, the values of its visible entries with their
// prompts (a report's date), the chosen tab of each visible sheet (a report's band) and each
// visible list's columns and rows, one list after another with a page break between them; none of
// the window's chrome (title bar, buttons, the tabs not chosen). The page exists only while the
// browser's print dialog is open; the print stylesheet shows nothing else.
import { plainLabel } from './text.js';

// The page for `win` (a ChildWindow), built from what it shows.
export function printPage(win) {
  const page = document.createElement('article');
  page.id = 'print-page';
  const title = document.createElement('h1');
  title.textContent = win.state.caption;
  page.append(title);
  const facts = document.createElement('p');
  facts.className = 'print-facts';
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
    if (!text) continue;
    const fact = document.createElement('span');
    fact.textContent = text;
    facts.append(fact);
  }
  if (facts.childElementCount) page.append(facts);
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

// Opens the browser's print dialog on the page for `win`, and removes the page afterwards.
export function printWindow(win) {
  document.getElementById('print-page')?.remove();
  const page = printPage(win);
  document.body.append(page);
  const done = () => {
    page.remove();
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
}
