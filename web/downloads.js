// Files the session sends (a list's export) and pages it prints (a report): the parts arrive in
// `download` messages, each one acknowledged at once so the session sends the next; at `downloadEnd`
// the parts become one file the browser saves, or, for a page (`print` on its first part), the text
// handed to `print`. Esc while one is coming cancels it.
export class Downloads {
  constructor(send, say, print) {
    this.send = send;
    this.say = say;
    this.print = print;
    this.active = new Map();
    document.addEventListener('keydown', (event) => {
      if (event.key !== 'Escape' || !this.active.size) return;
      event.preventDefault();
      event.stopPropagation();
      for (const id of this.active.keys()) this.send({ type: 'cancelDownload', download: id });
    }, true);
  }

  part(message) {
    let file = this.active.get(message.download);
    if (!file) {
      file = { name: message.name || 'lista.csv', print: message.print === true, parts: [] };
      this.active.set(message.download, file);
    }
    file.parts.push(message.data);
    this.send({ type: 'downloaded', download: message.download, part: message.part });
  }

  end(message) {
    const file = this.active.get(message.download);
    this.active.delete(message.download);
    if (!file || !message.complete) return;
    if (file.print) {
      this.print(file.parts.join(''));
      return;
    }
    const blob = new Blob(file.parts, { type: 'text/csv;charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = file.name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // After a reconnection the session no longer sends what was under way.
  clear() { this.active.clear(); }
}
