// The list scrollbar's geometry: the thumb drawn for a place, the place sent for a thumb let go,
// and which side of the thumb a press on the track falls. Run with `node --test tests/web/`.
import assert from 'node:assert/strict';
import test from 'node:test';
import { minThumb, placeAt, side, thumb, whole } from '../../web/scrollbar.js';

test('the thumb covers the visible rows\' share of the track, never less than its least height', () => {
  const cases = [
    // what, place, track, thumb
    ['the whole list shown', [0, whole], 200, { top: 0, height: 200 }],
    ['no place sent yet', undefined, 200, { top: 0, height: 200 }],
    ['the first quarter', [0, 2500], 200, { top: 0, height: 50 }],
    ['the last quarter', [7500, whole], 200, { top: 150, height: 50 }],
    ['the second quarter', [2500, 5000], 200, { top: 50, height: 50 }],
    ['a page of a million rows, in the middle', [5000, 5000], 200, { top: 94, height: minThumb }],
    ['a page of a million rows, at the end', [whole, whole], 200, { top: 200 - minThumb, height: minThumb }],
    ['a track shorter than the least thumb', [0, 100], 8, { top: 0, height: 8 }],
    ['a place out of order is no stretch', [6000, 4000], 200, { top: 113, height: minThumb }],
  ];
  for (const [what, place, track, expected] of cases) assert.deepEqual(thumb(place, track), expected, what);
});

test('a thumb let go sends the place thumb() would draw it at, the ends meaning the first and last pages', () => {
  const track = 200;
  // A fifth of the list shown: a thumb of 40 pixels with 160 to move over.
  const place = [4000, 6000];
  const cases = [
    // what, top let go at, place sent
    ['at the top', 0, 0],
    ['at the bottom', 160, whole],
    ['pulled past the bottom', 210, whole],
    ['pulled past the top', -30, 0],
    ['half way', 80, (whole - 2000) / 2],
    ['a quarter way', 40, (whole - 2000) / 4],
    ['a pixel from the top', 1, 50],
    ['a pixel from the bottom', 159, whole - 2000 - 50],
  ];
  assert.deepEqual(thumb(place, track), { top: 80, height: 40 });
  for (const [what, top, expected] of cases) assert.equal(placeAt(top, 40, track, place), expected, what);
  // The place of the thumb's first pixel off an end is never that end.
  assert.equal(placeAt(0.01, minThumb, track, [5000, 5000]), 1);
  assert.equal(placeAt(track - minThumb - 0.01, minThumb, track, [5000, 5000]), whole - 1);
  // Between the ends the round trip comes back where the thumb was let go, to a pixel.
  for (const place of [[1000, 1400], [0, 30], [6200, 6210], [3000, 6000]]) {
    const { height } = thumb(place, track);
    for (const top of [5, 40, 77, track - height - 3]) {
      const sent = placeAt(top, height, track, place);
      const span = place[1] - place[0];
      const drawn = thumb([sent, sent + span], track);
      assert.ok(Math.abs(drawn.top - top) <= 1, `${place} let go at ${top}: drawn at ${drawn.top}`);
    }
  }
  assert.equal(placeAt(0, 200, 200, [0, whole]), null, 'a thumb filling the track has nowhere to go');
});

test('a press on the track is above the thumb, on it or below it', () => {
  const shown = { top: 50, height: 20 };
  const cases = [[0, -1], [49, -1], [50, 0], [69, 0], [70, 1], [199, 1]];
  for (const [y, expected] of cases) assert.equal(side(y, shown), expected, `at ${y}`);
});
