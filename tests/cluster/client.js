// A scripted browser without a browser: signs on over HTTP, keeps cookies, opens the session's
// WebSocket and keeps the session's windows and message boxes as the protocol describes them
// (docs/protocol.md), so that a load of many users can be driven from one Node process.
import crypto from 'node:crypto';
import http from 'node:http';

// One user's browser against one address ("http://host:port"): its cookies and its session.
export class Browser {
  constructor(base) {
    this.base = new URL(base);
    this.cookies = new Map();
  }

  cookieHeader() {
    return [...this.cookies].map(([name, value]) => `${name}=${value}`).join('; ');
  }

  keepCookies(response) {
    for (const line of response.headers['set-cookie'] || []) {
      const [pair, ...attributes] = line.split(';');
      const at = pair.indexOf('=');
      const name = pair.slice(0, at).trim();
      const expired = attributes.some((a) => a.trim().toLowerCase() === 'max-age=0');
      if (expired) this.cookies.delete(name); else this.cookies.set(name, pair.slice(at + 1).trim());
    }
  }

  headers(extra = {}) {
    const headers = { Origin: this.base.origin, ...extra };
    if (this.cookies.size) headers.Cookie = this.cookieHeader();
    return headers;
  }

  // One HTTP request; resolves with status, headers and body text. Bounded by `timeoutMs`.
  request(method, path, body = null, timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      const extra = body === null ? {} : {
        'Content-Type': 'application/x-www-form-urlencoded', 'Content-Length': Buffer.byteLength(body),
      };
      const request = http.request({
        host: this.base.hostname, port: this.base.port, method, path, headers: this.headers(extra),
        timeout: timeoutMs, agent: false,
      }, (response) => {
        this.keepCookies(response);
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => { text += chunk; });
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, text }));
      });
      request.on('timeout', () => request.destroy(new Error(`${method} ${path}: no answer`)));
      request.on('error', reject);
      request.end(body ?? undefined);
    });
  }

  // True when the gateway took the user and password (it then sends the browser on to /app).
  // Password checks are slow on purpose and queue up when many users sign on at once: hence the
  // long default wait.
  async signOn(user, password, timeoutMs = 60000) {
    const form = new URLSearchParams({ user, password }).toString();
    const answer = await this.request('POST', '/signon', form, timeoutMs);
    return answer.status === 303 && answer.headers.location === '/app';
  }

  // Opens the session's WebSocket; resolves with a Session once the upgrade was accepted.
  openSession(timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      const key = crypto.randomBytes(16).toString('base64');
      const request = http.request({
        host: this.base.hostname, port: this.base.port, path: '/ws', timeout: timeoutMs, agent: false,
        headers: this.headers({
          Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': key,
        }),
      });
      request.on('upgrade', (response, socket, head) => {
        const session = new Session(socket, head);
        // What the session showed before the socket was there is sent again on request, as the
        // browser client asks on every connection.
        session.send({ type: 'resync' });
        resolve(session);
      });
      request.on('response', (response) => {
        response.resume();
        reject(new Error(`WebSocket refused: ${response.statusCode}`));
      });
      request.on('timeout', () => request.destroy(new Error('WebSocket: no answer')));
      request.on('error', reject);
      request.end();
    });
  }
}

// The session as the browser sees it: its windows (by id, controls by number), its open message
// boxes and the input numbers it has had answered.
export class Session {
  constructor(socket, head) {
    this.socket = socket;
    this.windows = new Map();
    this.boxes = new Map();
    this.started = false;
    this.ended = false;
    this.failed = null;
    this.taken = 0;
    this.seq = 0;
    this.refusals = []; // the runtime's refusals of input, newest last
    this.waiters = new Set();
    this.pending = Buffer.alloc(0);
    this.fragments = [];
    socket.setNoDelay(true);
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('close', () => { this.ended = true; this.wake(); });
    socket.on('error', () => {});
    if (head?.length) this.receive(head);
  }

  // --- frames (RFC 6455; a client masks what it sends) ---

  receive(chunk) {
    this.pending = Buffer.concat([this.pending, chunk]);
    for (;;) {
      const data = this.pending;
      if (data.length < 2) return;
      const opcode = data[0] & 0x0f;
      const final = (data[0] & 0x80) !== 0;
      let length = data[1] & 0x7f;
      let at = 2;
      if (length === 126) { if (data.length < 4) return; length = data.readUInt16BE(2); at = 4; }
      else if (length === 127) { if (data.length < 10) return; length = Number(data.readBigUInt64BE(2)); at = 10; }
      if (data.length < at + length) return;
      const payload = data.subarray(at, at + length);
      this.pending = data.subarray(at + length);
      if (opcode === 0x8) { this.socket.end(); continue; }
      if (opcode === 0x9) { this.frame(0xa, payload); continue; }
      if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (!final) continue;
        const text = Buffer.concat(this.fragments).toString('utf8');
        this.fragments = [];
        this.apply(JSON.parse(text));
      }
    }
  }

  frame(opcode, payload) {
    const mask = crypto.randomBytes(4);
    const length = payload.length;
    const header = length < 126 ? Buffer.from([0x80 | opcode, 0x80 | length])
      : length < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, length >> 8, length & 0xff])
        : null;
    if (!header) throw new Error('message too long for this client');
    const masked = Buffer.alloc(length);
    for (let i = 0; i < length; i++) masked[i] = payload[i] ^ mask[i % 4];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  // Sends one input; controls' inputs are numbered so that `taken` tells when they were dealt with.
  send(message) {
    const numbered = message.control !== undefined ? { ...message, seq: ++this.seq } : message;
    this.frame(0x1, Buffer.from(JSON.stringify(numbered), 'utf8'));
    return numbered.seq;
  }

  close() {
    this.socket.destroy();
  }

  // --- the session's state ---

  apply(message) {
    switch (message.type) {
    case 'started': this.started = true; break;
    case 'open': {
      const window = { ...message.window, controls: new Map() };
      for (const control of message.window.controls || []) window.controls.set(control.number, control);
      this.windows.set(window.id, window);
      break;
    }
    case 'update': {
      const window = this.windows.get(message.id);
      if (!window) break;
      const members = { ...message };
      for (const name of ['controls', 'type', 'id']) delete members[name];
      Object.assign(window, members);
      for (const change of message.controls || []) {
        window.controls.set(change.number, { ...(window.controls.get(change.number) || {}), ...change });
      }
      break;
    }
    case 'closed': this.windows.delete(message.id); break;
    case 'box': this.boxes.set(message.box.id, message.box); break;
    case 'boxClosed': this.boxes.delete(message.id); break;
    case 'taken': this.taken = Math.max(this.taken, message.seq); break;
    case 'refused': this.refusals.push(message); break;
    case 'failed': this.failed = message.reason; break;
    case 'ended': this.ended = true; break;
    default: break;
    }
    this.wake();
  }

  wake() {
    for (const waiter of [...this.waiters]) waiter();
  }

  // Resolves with the first truthy value of `check()` (tried now and after every message);
  // rejects after `timeoutMs`, or when the session ends first.
  until(check, what, timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      const attempt = () => {
        let value;
        try { value = check(); } catch (error) { finish(); reject(error); return; }
        if (value) { finish(); resolve(value); return; }
        if (this.ended) { finish(); reject(new Error(`session ended while waiting for ${what}`)); }
      };
      const timer = setTimeout(() => { finish(); reject(new Error(`timed out waiting for ${what}`)); }, timeoutMs);
      const finish = () => { clearTimeout(timer); this.waiters.delete(attempt); };
      this.waiters.add(attempt);
      attempt();
    });
  }

  // The newest window whose caption holds `caption`.
  window(caption) {
    let found = null;
    for (const window of this.windows.values()) if (window.caption?.includes(caption)) found = window;
    return found;
  }

  control(window, predicate) {
    for (const control of window.controls.values()) if (predicate(control)) return control;
    return null;
  }

  // Sends an input to a control and waits until the window's thread has dealt with it.
  async input(message, timeoutMs = 10000) {
    const seq = this.send(message);
    await this.until(() => this.taken >= seq, `input ${seq} to be taken`, timeoutMs);
  }
}
