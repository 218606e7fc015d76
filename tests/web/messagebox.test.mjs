// The keys of a message box: which button Esc answers and which one a typed letter answers, for the
// button sets the session sends. Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { buttonFor, escapeAnswer } from '../../web/messagebox.js';

test('Esc answers Cancel, else No, and closes a box with only Aceptar', () => {
  const cases = [
    [['ok'], 'ok'],
    [['ok', 'cancel'], 'cancel'],
    [['yes', 'no'], 'no'],
    [['yes', 'no', 'cancel'], 'cancel'],
    [['abort', 'retry', 'ignore'], null],
    [['retry', 'cancel'], 'cancel'],
  ];
  for (const [buttons, answer] of cases) assert.equal(escapeAnswer(buttons), answer, buttons.join(','));
});

test('the underlined letter answers its button, and a letter no button has answers nothing', () => {
  const buttons = ['yes', 'no', 'cancel'];
  assert.equal(buttonFor(buttons, 's'), 'yes');
  assert.equal(buttonFor(buttons, 'n'), 'no');
  assert.equal(buttonFor(buttons, 'c'), 'cancel');
  assert.equal(buttonFor(buttons, 'a'), null);
  assert.equal(buttonFor(['ok'], 'a'), 'ok');
  assert.equal(buttonFor(['abort', 'retry', 'ignore'], 'n'), 'abort');
  assert.equal(buttonFor(['abort', 'retry', 'ignore'], 'o'), 'ignore');
});
