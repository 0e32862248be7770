import { describe, expect, it } from 'vitest';
import {
  anchoredScrollTop,
  anchorOf,
  drawnRuns,
  END_ANCHOR,
  rowOffsets,
  rowWindow,
  type RowBox,
} from './scrollAnchor';

const ids = ['a', 'b', 'c', 'd', 'e'];
// Measured rows a and b, the rest at the estimate of 50; the list starts 40 px down.
const heights = new Map([
  ['a', 100],
  ['b', 20],
]);
const offsets = rowOffsets(ids, heights, 50);
const layout = { ids, offsets };
const START = 40;
const drawn = (...drawnIds: string[]): RowBox[] =>
  drawnIds.map((id) => {
    const index = ids.indexOf(id);
    return { id, top: START + offsets[index]!, height: offsets[index + 1]! - offsets[index]! };
  });

describe('row offsets and the drawn window', () => {
  it('adds measured heights and the estimate for rows not drawn yet', () => {
    expect([...offsets]).toEqual([0, 100, 120, 170, 220, 270]);
  });

  it.each<[string, number, number, number, [number, number, number, number]]>([
    ['the view over the second and third rows', 110, 50, 0, [1, 3, 100, 100]],
    ['overscan draws the neighbours', 110, 50, 20, [0, 4, 0, 50]],
    ['the very top', 0, 10, 0, [0, 1, 0, 170]],
    ['a view past the end draws nothing', 500, 50, 0, [5, 5, 270, 0]],
    ['a view over everything', 0, 1000, 0, [0, 5, 0, 0]],
  ])('%s', (_case, top, height, overscan, [first, last, padTop, padBottom]) => {
    expect(rowWindow(offsets, top, height, overscan)).toEqual({ first, last, padTop, padBottom });
  });

  it('an empty thread draws nothing', () => {
    expect(rowWindow(rowOffsets([], heights, 50), 0, 500, 100)).toEqual({
      first: 0,
      last: 0,
      padTop: 0,
      padBottom: 0,
    });
  });
});

describe('the row being edited stays drawn', () => {
  // Rows c and d are in the window.
  const window = rowWindow(offsets, 130, 80, 0);

  it.each<[string, number, [number, number, number][], number]>([
    ['nothing kept draws the window', -1, [[2, 4, 120]], 50],
    ['a kept row inside the window adds nothing', 3, [[2, 4, 120]], 50],
    [
      'a kept row above goes first, the gap after it',
      0,
      [
        [0, 1, 0],
        [2, 4, 20],
      ],
      50,
    ],
    [
      'a kept row below goes last, the gap before it',
      4,
      [
        [2, 4, 120],
        [4, 5, 0],
      ],
      0,
    ],
  ])('%s', (_case, kept, runs, padAfter) => {
    const drawnRows = drawnRuns(offsets, window, kept);
    expect(drawnRows).toEqual({
      runs: runs.map(([first, last, padBefore]) => ({ first, last, padBefore })),
      padAfter,
    });
    // The spaces and the drawn rows together are as tall as the whole thread.
    const height = drawnRows.runs.reduce(
      (sum, run) => sum + run.padBefore + offsets[run.last]! - offsets[run.first]!,
      drawnRows.padAfter,
    );
    expect(height).toBe(offsets[ids.length]);
  });

  it('keeps a row far below with the space between in its place', () => {
    expect(drawnRuns(offsets, rowWindow(offsets, 0, 100, 0), 4)).toEqual({
      runs: [
        { first: 0, last: 2, padBefore: 0 },
        { first: 4, last: 5, padBefore: 100 },
      ],
      padAfter: 0,
    });
  });
});

describe('the anchor that keeps the reader in place', () => {
  const view = (top: number) => ({ top, height: 100, contentHeight: START + 270 });

  it('is the end for a reader at the end of a thread that reaches the latest message', () => {
    expect(anchorOf(drawn('d', 'e'), view(210), true, layout)).toEqual(END_ANCHOR);
  });

  it('is a row for the same reader when newer messages are still to load', () => {
    expect(anchorOf(drawn('d', 'e'), view(210), false, layout)).toEqual({
      kind: 'row',
      id: 'd',
      offset: START + 220 - 210,
    });
  });

  it('is the bottom of the first row reaching into the view', () => {
    // Row b spans 140..160; 10 px of it are in view below the top at 150.
    expect(anchorOf(drawn('a', 'b', 'c'), view(150), true, layout)).toEqual({
      kind: 'row',
      id: 'b',
      offset: 10,
    });
  });

  it('puts the anchored row back where it was once rows load above it', () => {
    const before = anchorOf(drawn('b', 'c'), view(150), true, layout);
    if (before.kind !== 'row') throw new Error('expected a row anchor');
    // 50 rows of 60 px came in above: row b's bottom moved down by 3,000 px.
    const bottomNow = START + 120 + 3_000;
    expect(anchoredScrollTop(bottomNow, before)).toBe(150 + 3_000);
  });

  it('is estimated from the heights when the view jumped past every drawn row', () => {
    // Row d spans 170..220 of the list, so 210..260 of the content: the view at 220 is on it.
    expect(anchorOf(drawn('a'), view(220), false, layout)).toEqual({
      kind: 'row',
      id: 'd',
      offset: START + 220 - 220,
      estimated: true,
    });
  });
});
