// The scripted load of the cluster test (scripts/cluster-test): users sign on through the load
// balancer, open the AEAx classes and, until told to stop, insert a class and look one up, again
// and again. A user whose session ends (its gateway host died) signs on again and counts as moved
// when it lands on another host; a write that fails shows the session's message, which is kept.
// When it stops it reads the classes from the database and checks that every write a user saw
// confirmed is there.
//
//   node tests/cluster/load.js RESULT.json
// Settings come from the environment: ZEMO_LOAD_URL (the balancer), ZEMO_LOAD_USERS (names, comma
// separated), ZEMO_LOAD_PASSWORD, ZEMO_LOAD_DATABASE (a URL psql reads the classes through),
// ZEMO_LOAD_EVENTS (a file of "what milliseconds" lines the script appends as it breaks things),
// ZEMO_LOAD_STOP (a file whose appearance ends the load), ZEMO_LOAD_SECONDS (the most it runs) and
// ZEMO_LOAD_LETTERS (one letter a user, which starts the codes it writes, so that runs never collide).
// It prints progress lines ("ready", "moved n", "recovered") that the script waits for.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { Browser } from './client.js';
import { insertClass, locateClass, openScreen } from './screens.js';

const resultFile = process.argv[2];
const base = process.env.ZEMO_LOAD_URL;
const names = process.env.ZEMO_LOAD_USERS.split(',');
const letters = process.env.ZEMO_LOAD_LETTERS;
const password = process.env.ZEMO_LOAD_PASSWORD;
const stopFile = process.env.ZEMO_LOAD_STOP;
const eventsFile = process.env.ZEMO_LOAD_EVENTS;
const deadline = Date.now() + 1000 * Number(process.env.ZEMO_LOAD_SECONDS || 180);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const stopping = () => fs.existsSync(stopFile) || Date.now() > deadline;

function events() {
  if (!fs.existsSync(eventsFile)) return {};
  const found = {};
  for (const line of fs.readFileSync(eventsFile, 'utf8').split('\n')) {
    const [what, at] = line.trim().split(/\s+/);
    if (what) found[what] = Number(at);
  }
  return found;
}

const confirmed = [];   // { code, user, at }
const failures = [];    // { user, at, message }
const sessionsEnded = []; // { user, host, at }: a session that ended under a user
const moves = [];       // { user, from, to }
const problems = [];    // what went wrong in a way no user should see

// One user: signs on (trying again while no host or no database answers) and opens the classes.
async function signOn(user) {
  for (let attempt = 0; attempt < 60 && !stopping(); attempt++) {
    const browser = new Browser(base);
    try {
      if (await browser.signOn(user.name, password)) {
        const session = await browser.openSession();
        if (process.env.ZEMO_LOAD_TRACE === user.name) {
          const apply = session.apply.bind(session);
          session.apply = (message) => {
            if (message.type !== 'update') console.error(`${Date.now()} <- ${JSON.stringify(message).slice(0, 300)}`);
            apply(message);
          };
          const send = session.send.bind(session);
          session.send = (message) => { const seq = send(message); console.error(`${Date.now()} -> ${JSON.stringify(message)} ${seq}`); return seq; };
        }
        const browse = await openScreen(session, '?CONFIGURACIONITEM9', 'Clases de AEAx');
        return { session, browse, host: browser.cookies.get('ZEMOHOST') };
      }
    } catch (error) {
      // The host went away between the answer and the socket; the next attempt goes elsewhere.
      console.error(`${user.name}: sign-on: ${error.message}`);
    }
    await pause(500);
  }
  return null;
}

async function runUser(index) {
  const user = { name: names[index], letter: letters[index], written: 0 };
  let current = await signOn(user);
  if (!current) { problems.push(`${user.name} could not sign on`); return; }
  let ready = false;
  while (!stopping()) {
    const { session, browse } = current;
    try {
      const code = user.letter + (user.written++).toString(36).toUpperCase().padStart(3, '0');
      const outcome = await insertClass(session, browse, code, `Carga ${user.name}`);
      if (outcome.saved) {
        confirmed.push({ code, user: user.name, at: Date.now() });
        if (!ready) { ready = true; readyUsers++; if (readyUsers === names.length) console.log('ready'); }
      } else {
        failures.push({ user: user.name, at: Date.now(), message: outcome.message });
      }
      const lookup = await locateClass(session, browse, code);
      if (!lookup.read) failures.push({ user: user.name, at: Date.now(), message: lookup.message });
      await pause(100);
    } catch (error) {
      console.error(`${user.name}: ${error.message}`);
      if (session.ended) {
        sessionsEnded.push({ user: user.name, host: current.host, at: Date.now() });
      } else {
        problems.push(`${user.name}: ${error.message}`);
        session.close();
      }
      const from = current.host;
      current = await signOn(user);
      if (!current) { if (!stopping()) problems.push(`${user.name} could not sign on again`); return; }
      if (current.host !== from) moves.push({ user: user.name, from, to: current.host });
      console.log(`moved ${moves.length}`);
    }
  }
  current.session.close();
}

let readyUsers = 0;
const reporter = setInterval(() => {
  const { primaryKilled } = events();
  if (!primaryKilled || reporter.recovered) return;
  const after = new Set(confirmed.filter((c) => c.at > primaryKilled).map((c) => c.user));
  if (after.size === names.length) { reporter.recovered = true; console.log('recovered'); }
}, 200);

await Promise.all(names.map((_, index) => runUser(index)));
clearInterval(reporter);

// Every confirmed write must be in the database (the new primary, after a failover).
const stored = new Set(execFileSync('psql', [process.env.ZEMO_LOAD_DATABASE, '-Atc', 'SELECT "INDICE" FROM "IND"'],
  { encoding: 'utf8' }).split('\n').map((line) => line.trim()).filter(Boolean));
const lost = confirmed.filter((c) => !stored.has(c.code)).map((c) => c.code);
const { gatewayKilled, primaryKilled } = events();
const firstAfter = (at) => confirmed.filter((c) => c.at > at).reduce((first, c) => Math.min(first, c.at), Infinity);
const recoverySeconds = primaryKilled && firstAfter(primaryKilled) !== Infinity
  ? (firstAfter(primaryKilled) - primaryKilled) / 1000 : null;
const messages = [...new Set(failures.map((f) => f.message))];
const result = {
  users: names.length, confirmed: confirmed.length, found: confirmed.length - lost.length, lost: lost.length, lostCodes: lost,
  failedActions: failures.length, messages, sessionsEnded: sessionsEnded.length, moved: moves.length, moves,
  endedBeforeGatewayKill: sessionsEnded.filter((e) => !gatewayKilled || e.at < gatewayKilled).length,
  recoverySeconds, problems,
};
fs.writeFileSync(resultFile, JSON.stringify(result, null, 2));
process.exit(lost.length || problems.length ? 1 : 0);
