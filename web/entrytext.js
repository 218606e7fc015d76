// What an entry shows, between what the user types and what the session holds. The session has the
// last word: once it has taken the user's input, an entry the user is not typing in shows the
// session's value (which, for text its field refused, is that text, marked refused), even when the
// session's value did not change and so was not sent again ("5.3.2026" typed, "05.03.2026" held).
export class EntryText {
  constructor(value) {
    this.sent = value; // what the session last said or was told
  }

  // The user leaves the entry showing `shown`: the text to send, or null when the session has it
  // already. A locator's entry sends `always`: the same text positions the list again.
  left(shown, always = false) {
    if (shown === this.sent && !always) return null;
    this.sent = shown;
    return shown;
  }

  // The session's value arrived, or the window took the last input: what the entry shows now.
  // `editing` is whether the user is typing in it since they last left it.
  received(value, shown, editing) {
    const keep = editing && shown !== this.sent;
    this.sent = value;
    return keep ? shown : value;
  }
}
