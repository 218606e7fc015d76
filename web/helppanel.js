// The help panel and the printer set-up note: what the frame's help items, a window's help button
// and printer set-up show. Help pages are our own static pages under /help/; the panel reads one and
// shows its text, and links between pages open inside the panel.

const pageName = /^[A-Za-z0-9_-]+$/;

export class HelpPanel {
  constructor(app) {
    this.app = app;
    this.element = document.createElement('aside');
    this.element.id = 'helppanel';
    this.element.className = 'helppanel';
    this.element.hidden = true;
    this.element.setAttribute('role', 'dialog');
    this.element.setAttribute('aria-label', 'Ayuda');
    const title = document.createElement('div');
    title.className = 'titlebar';
    this.caption = document.createElement('span');
    const close = document.createElement('button');
    close.type = 'button';
    close.textContent = '×';
    close.title = 'Cerrar';
    close.addEventListener('click', () => this.close());
    title.append(this.caption, close);
    this.body = document.createElement('div');
    this.body.className = 'helpbody';
    this.body.tabIndex = -1;
    this.element.append(title, this.body);
    // While the panel is open Esc closes it, wherever the focus is: the window under it stays.
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !this.element.hidden && !app.boxes.any()) {
        event.preventDefault();
        event.stopPropagation();
        this.close();
      }
    }, { capture: true });
    // F1 with the focus outside every window: the topic of the window in front.
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'F1' || event.defaultPrevented || app.boxes.any()) return;
      event.preventDefault();
      app.front()?.showHelp();
    });
    this.body.addEventListener('click', (event) => {
      const link = event.target.closest?.('a[href]');
      if (!link) return;
      // A link to a place inside a page opens the page.
      const name = link.getAttribute('href').split('#')[0].replace(/\.html$/, '');
      if (!pageName.test(name)) return;
      event.preventDefault();
      this.show(name);
    });
    document.body.append(this.element);
  }

  // Carries out a standard action the session asked for.
  act(message) {
    if (message.action === 'printsetup') this.printSetup();
    else if (message.page) this.show(message.page);
  }

  async show(page) {
    if (!pageName.test(page)) return;
    this.returnTo = this.element.hidden ? document.activeElement : this.returnTo;
    let html;
    try {
      const response = await fetch(`/help/${page}.html`, { credentials: 'same-origin' });
      if (!response.ok) throw new Error(String(response.status));
      html = await response.text();
    } catch {
      this.open('Ayuda', [paragraph('No se encontró la página de ayuda.')], page);
      return;
    }
    const doc = new DOMParser().parseFromString(html, 'text/html');
    // Only the page's text is taken: no scripts, styles or frames come along.
    for (const unwanted of doc.body.querySelectorAll('script, style, iframe, object, embed, link')) unwanted.remove();
    this.open(doc.title || 'Ayuda', [...doc.body.childNodes].map((n) => document.importNode(n, true)), page);
    if (page === 'buscar') this.addSearch();
  }

  // The search page: a word, and the topics of the contents whose text holds it (without regard to
  // case or accents).
  addSearch() {
    const form = document.createElement('form');
    form.className = 'helpsearch';
    const input = document.createElement('input');
    input.type = 'search';
    input.setAttribute('aria-label', 'Palabra a buscar');
    const button = document.createElement('button');
    button.textContent = 'Buscar';
    const found = document.createElement('ul');
    found.className = 'found';
    form.append(input, button);
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      const word = plain(input.value.trim());
      found.replaceChildren();
      if (!word) return;
      const topics = await this.topics();
      const hits = topics.filter((t) => t.text.includes(word));
      for (const topic of hits) {
        const item = document.createElement('li');
        const link = document.createElement('a');
        link.href = `${topic.page}.html`;
        link.textContent = topic.title;
        item.append(link);
        found.append(item);
      }
      if (!hits.length) found.append(paragraph(`Ningún tema contiene «${input.value.trim()}».`));
    });
    this.body.prepend(form, found);
    input.focus();
  }

  // Every topic the contents page lists, with its title and its text for searching; read once.
  async topics() {
    if (this.read) return this.read;
    const load = async (page) => {
      const response = await fetch(`/help/${page}.html`, { credentials: 'same-origin' });
      return new DOMParser().parseFromString(response.ok ? await response.text() : '', 'text/html');
    };
    const index = await load('index');
    const pages = [...index.querySelectorAll('a[href]')].map((a) => a.getAttribute('href').replace(/\.html$/, ''))
      .filter((p) => pageName.test(p) && !['index', 'buscar', 'ayuda'].includes(p));
    this.read = await Promise.all([...new Set(pages)].map(async (page) => {
      const doc = await load(page);
      return { page, title: doc.title || page, text: plain(doc.body?.textContent || '') };
    }));
    return this.read;
  }

  printSetup() {
    this.returnTo = this.element.hidden ? document.activeElement : this.returnTo;
    const print = document.createElement('button');
    print.type = 'button';
    print.textContent = 'Imprimir…';
    print.addEventListener('click', () => window.print());
    this.open('Configurar impresora', [
      paragraph('La impresora, el papel y la orientación se eligen en el cuadro de impresión del navegador (Ctrl+P).'),
      print,
    ], 'printsetup');
  }

  open(caption, nodes, page) {
    this.caption.textContent = caption;
    this.body.replaceChildren(...nodes);
    this.element.dataset.page = page;
    this.element.hidden = false;
    this.body.focus({ preventScroll: true });
    this.body.scrollTop = 0;
  }

  close() {
    this.element.hidden = true;
    const back = this.returnTo;
    this.returnTo = null;
    if (back && document.contains(back)) back.focus({ preventScroll: true });
  }
}

// Lower case without accents, so that "poliza" finds "Póliza".
function plain(text) {
  return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

function paragraph(text) {
  const p = document.createElement('p');
  p.textContent = text;
  return p;
}
