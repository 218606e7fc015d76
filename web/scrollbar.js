// A list's vertical scrollbar. The session says where the visible rows stand in the whole list
// (`place`: [from, to] in ten-thousandths of it, see docs/protocol.md); the thumb covers that stretch
// of the track, never less than a few pixels. Dragging the thumb sends the place where it was let
// go; a press on the track above or below the thumb is PgUp or PgDn.

export const whole = 10000;
export const minThumb = 12; // pixels: a thumb small enough to lose is no use to the mouse

// The thumb's top and height in pixels on a track `track` pixels tall. Its top runs over the room
// its height leaves as the first visible row's place runs from 0 to `whole - span`, so a thumb made
// taller than its share still reaches both ends of the track.
export function thumb(place, track) {
  const [from, to] = place ?? [0, whole];
  const span = Math.max(0, Math.min(whole, to - from));
  const height = Math.min(track, Math.max(minThumb, Math.round((span / whole) * track)));
  if (span >= whole) return { top: 0, height };
  const room = track - height;
  const top = Math.round((room * Math.max(0, Math.min(from, whole - span))) / (whole - span));
  return { top, height };
}

// The place to send for the thumb let go with its top at `top`, on the mapping thumb() draws with:
// at the top of the track the first page (0), at the bottom the last (`whole`), between them the
// place of the first row to show. Null when the thumb has no room to move.
export function placeAt(top, height, track, place) {
  const room = track - height;
  if (room <= 0) return null;
  const [from, to] = place ?? [0, whole];
  const span = Math.max(0, Math.min(whole, to - from));
  const share = Math.max(0, Math.min(1, top / room));
  if (share === 0) return 0;
  if (share === 1) return whole;
  return Math.max(1, Math.min(whole - 1, Math.round(share * (whole - span))));
}

// Where a press at `y` on the track falls: -1 above the thumb (PgUp), 1 below it (PgDn), 0 on it.
export function side(y, { top, height }) {
  if (y < top) return -1;
  if (y >= top + height) return 1;
  return 0;
}

// The bar itself: `page(step)` is called for a press on the track (-1 up, 1 down), `jump(place)`
// when the thumb is let go somewhere new.
export class ScrollBar {
  constructor({ page, jump }) {
    this.element = document.createElement('div');
    this.element.className = 'list-bar';
    this.element.setAttribute('aria-hidden', 'true');
    this.thumbElement = document.createElement('div');
    this.thumbElement.className = 'list-thumb';
    this.element.append(this.thumbElement);
    this.place = [0, whole];
    this.drag = null;
    // The bar never takes the focus from its list: a press on it only scrolls.
    this.element.addEventListener('mousedown', (event) => event.preventDefault());
    this.element.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      const box = this.element.getBoundingClientRect();
      const shown = this.geometry();
      const where = side(event.clientY - box.top, shown);
      if (where !== 0) {
        page(where);
        return;
      }
      this.drag = { start: event.clientY, top: shown.top, moved: false };
      this.element.setPointerCapture(event.pointerId);
      this.element.classList.add('dragging');
    });
    this.element.addEventListener('pointermove', (event) => {
      if (!this.drag) return;
      const { height } = this.geometry();
      const room = Math.max(0, this.track() - height);
      const top = Math.max(0, Math.min(room, this.drag.top + event.clientY - this.drag.start));
      this.drag.moved = this.drag.moved || top !== this.drag.top;
      this.thumbElement.style.top = `${top}px`;
      this.drag.now = top;
    });
    const release = () => {
      if (!this.drag) return;
      const { moved, now } = this.drag;
      this.drag = null;
      this.element.classList.remove('dragging');
      const place = moved ? placeAt(now, this.geometry().height, this.track(), this.place) : null;
      if (place !== null) jump(place);
      else this.draw();
    };
    this.element.addEventListener('pointerup', release);
    this.element.addEventListener('pointercancel', release);
  }

  track() { return this.element.clientHeight; }

  geometry() { return thumb(this.place, this.track()); }

  // The session's place for the visible rows; a thumb being dragged stays under the pointer.
  show(place) {
    this.place = Array.isArray(place) && place.length === 2 ? place : [0, whole];
    if (!this.drag) this.draw();
  }

  draw() {
    const all = this.place[0] <= 0 && this.place[1] >= whole;
    this.element.classList.toggle('idle', all);
    const { top, height } = this.geometry();
    this.thumbElement.style.top = `${top}px`;
    this.thumbElement.style.height = `${height}px`;
  }
}
