import { describe, expect, it } from 'vitest';
import { excerpt, markRanges, type TextPiece } from './markRanges';

const plain = (text: string): TextPiece => ({ text, marked: false });
const mark = (text: string): TextPiece => ({ text, marked: true });

describe('matched ranges marked in a text', () => {
  it.each<[string, string, [number, number][], TextPiece[]]>([
    ['no ranges', 'status report', [], [plain('status report')]],
    ['one word', 'the status report', [[4, 10]], [plain('the '), mark('status'), plain(' report')]],
    [
      'two words, out of order',
      'status of the report',
      [
        [14, 20],
        [0, 6],
      ],
      [mark('status'), plain(' of the '), mark('report')],
    ],
    [
      'overlapping and touching ranges make one mark',
      'abcdefgh',
      [
        [1, 4],
        [2, 5],
        [5, 6],
      ],
      [plain('a'), mark('bcdef'), plain('gh')],
    ],
    ['a range past the end is cut at it', 'abc', [[1, 99]], [plain('a'), mark('bc')]],
    [
      'empty and backward ranges mark nothing',
      'abc',
      [
        [1, 1],
        [2, 0],
      ],
      [plain('abc')],
    ],
    // Ranges count UTF-16 code units, as a string does: the emoji takes two.
    ['units after an emoji', '👍 Café', [[3, 7]], [plain('👍 '), mark('Café')]],
    [
      'markup in the text stays text',
      '<b>bold</b> claim',
      [[0, 11]],
      [mark('<b>bold</b>'), plain(' claim')],
    ],
  ])('%s', (_case, text, ranges, pieces) => {
    const result = markRanges(
      text,
      ranges.map(([start, end]) => ({ start, end })),
    );
    expect(result).toEqual(pieces);
    expect(result.map((piece) => piece.text).join('')).toBe(text);
  });
});

describe('an excerpt of a long text around its first match', () => {
  const long = `${'a'.repeat(100)}MATCH${'b'.repeat(100)}`;

  it('leaves a short text whole', () => {
    expect(excerpt('short', [{ start: 0, end: 5 }], 160)).toEqual({
      text: 'short',
      ranges: [{ start: 0, end: 5 }],
    });
  });

  it('cuts both ends with an ellipsis and moves the ranges along', () => {
    const cut = excerpt(long, [{ start: 100, end: 105 }], 60);
    expect(cut.text).toBe(`…${'a'.repeat(40)}MATCH${'b'.repeat(15)}…`);
    const [range] = cut.ranges;
    expect(cut.text.slice(range!.start, range!.end)).toBe('MATCH');
  });

  it('drops ranges cut away and never splits an emoji', () => {
    const text = `${'x'.repeat(39)}👍${'y'.repeat(200)}`;
    const cut = excerpt(
      text,
      [
        { start: 80, end: 81 },
        { start: 230, end: 235 },
      ],
      50,
    );
    expect(cut.text.startsWith('…👍')).toBe(true);
    expect(cut.ranges).toHaveLength(1);
  });
});
