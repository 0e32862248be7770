import { describe, expect, it } from 'vitest';
import { earliestRemovalDate, scheduledFor } from './removalDate';

describe('removal dates', () => {
  it.each([
    ['in the middle of a day', '2026-02-28T12:00:00.000Z', '2026-03-01'],
    ['just before midnight UTC', '2026-02-28T23:59:59.999Z', '2026-03-01'],
    ['at midnight UTC', '2026-03-01T00:00:00.000Z', '2026-03-02'],
    ['at the end of a leap February', '2028-02-28T08:00:00.000Z', '2028-02-29'],
    ['across the year', '2026-12-31T10:00:00.000Z', '2027-01-01'],
  ])('the earliest date %s is the next UTC day', (_case, now, earliest) => {
    expect(earliestRemovalDate(Date.parse(now))).toBe(earliest);
  });

  it('sends the picked day at 00:00 UTC', () => {
    expect(scheduledFor('2026-03-01')).toBe('2026-03-01T00:00:00.000Z');
    expect(new Date(scheduledFor('2026-03-01')).getTime()).toBe(Date.UTC(2026, 2, 1));
  });
});
