import { describe, expect, it } from 'vitest';
import { relativeTime } from './relativeTime';

const NOW = Date.parse('2026-03-01T12:00:00.000Z');
const before = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

describe('relativeTime', () => {
  it.each([
    [0, '0s ago'],
    [59, '59s ago'],
    [60, '1m ago'],
    [90, '2m ago'],
    [3599, '60m ago'],
    [3600, '1h ago'],
    [5400, '2h ago'],
    [-30, '0s ago'],
  ])('%i seconds ago reads %s', (seconds, text) => {
    expect(relativeTime(before(seconds), NOW)).toBe(text);
  });

  it('reads "never" without a time or with an unreadable one', () => {
    expect(relativeTime(null, NOW)).toBe('never');
    expect(relativeTime('soon', NOW)).toBe('never');
  });
});
