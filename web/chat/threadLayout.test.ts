import { describe, expect, it } from 'vitest';
import { dividerLabel, timeLabel } from './timeLabels';
import { layoutThread } from './threadLayout';
import { message, ME } from './testing/fixtures';

const at = (day: number, hour: number, minute: number, month = 5, year = 2026) =>
  new Date(year, month, day, hour, minute);

describe('blocks and runs', () => {
  it.each([
    ['59 minutes apart, same author: one run', at(3, 10, 0), at(3, 10, 59), false],
    ['60 minutes apart: a new block', at(3, 10, 0), at(3, 11, 0), true],
    ['23:59 then 00:01: a new day, a new block', at(3, 23, 59), at(4, 0, 1), true],
  ])('%s', (_case, first, second, newBlock) => {
    const rows = layoutThread([message('a', first), message('b', second)]);
    expect(rows.map((row) => row.startsBlock)).toEqual([true, newBlock]);
    // The author's name shows again exactly when a block starts.
    expect(rows[1]!.firstOfRun).toBe(newBlock);
    expect(rows[0]!.lastOfRun).toBe(newBlock);
  });

  it('runs break at a change of author and mark first and last', () => {
    const rows = layoutThread([
      message('a1', at(3, 9, 0)),
      message('a2', at(3, 9, 1)),
      message('m1', at(3, 9, 2), ME),
      message('a3', at(3, 9, 3)),
    ]);
    expect(rows.map((row) => [row.message.id, row.firstOfRun, row.lastOfRun])).toEqual([
      ['a1', true, false],
      ['a2', false, true],
      ['m1', true, true],
      ['a3', true, true],
    ]);
    expect(rows.map((row) => row.startsBlock)).toEqual([true, false, false, false]);
  });

  it('an empty thread has no rows', () => {
    expect(layoutThread([])).toEqual([]);
  });
});

describe('time labels (en-US)', () => {
  const now = at(15, 12, 0, 11, 2026); // Tuesday 15 December 2026, noon
  const label = (date: Date) => dividerLabel(date, now, 'en-US');

  it('uses two-digit hours and minutes', () => {
    expect(timeLabel(at(1, 9, 5), 'en-GB')).toBe('09:05');
  });

  it.each([
    ['today', at(15, 8, 30, 11), 'Today 08:30 AM'],
    ['yesterday just before midnight', at(14, 23, 59, 11), 'Yesterday 11:59 PM'],
    ['six days ago shows the weekday', at(9, 9, 0, 11), 'Wed 09:00 AM'],
    ['seven days ago shows month and day', at(8, 9, 0, 11), 'Dec 8, 09:00 AM'],
    ['another year adds the year', at(20, 9, 0, 11, 2025), 'Dec 20, 2025, 09:00 AM'],
    ['a future date shows month and day', at(16, 9, 0, 11), 'Dec 16, 09:00 AM'],
  ])('%s', (_case, date, expected) => {
    expect(label(date)).toBe(expected);
  });

  it('follows the given locale', () => {
    expect(dividerLabel(at(15, 8, 30, 11), now, 'en-GB')).toBe('Today 08:30');
  });
});
