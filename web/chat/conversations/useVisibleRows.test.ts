import { describe, expect, it } from 'vitest';
import { visibleRows } from './useVisibleRows';

describe('visibleRows', () => {
  it.each([
    ['top of a long list', 1000, 0, 580, { first: 0, last: 18, padTop: 0, padBottom: 982 * 58 }],
    [
      'scrolled into the middle',
      1000,
      58 * 500,
      580,
      { first: 492, last: 518, padTop: 492 * 58, padBottom: 482 * 58 },
    ],
    [
      'scrolled to the end',
      1000,
      58 * 990,
      580,
      { first: 982, last: 1000, padTop: 982 * 58, padBottom: 0 },
    ],
    ['a short list is drawn whole', 5, 0, 580, { first: 0, last: 5, padTop: 0, padBottom: 0 }],
    [
      'a list that shrank under a deep scroll is drawn whole',
      5,
      58 * 990,
      580,
      { first: 0, last: 5, padTop: 0, padBottom: 0 },
    ],
    [
      'a list that shrank to a little more than the view ends at its last row',
      30,
      58 * 990,
      580,
      { first: 12, last: 30, padTop: 12 * 58, padBottom: 0 },
    ],
    [
      'not measured yet: a tall default view',
      1000,
      0,
      0,
      { first: 0, last: 24, padTop: 0, padBottom: 976 * 58 },
    ],
  ])('%s', (_case, count, scrollTop, viewport, expected) => {
    expect(visibleRows(count, 58, scrollTop, viewport)).toEqual(expected);
  });
});
