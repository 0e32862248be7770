import { describe, expect, it } from 'vitest';
import { message } from '../testing/fixtures';
import type { SearchResult } from '../types';
import { groupResults, shownOrder } from './searchGroups';

const t = new Date(2026, 0, 1, 10, 0);
const found = (id: string, channelId: string): SearchResult => ({
  message: { ...message(id, t), channelId },
  ranges: [],
});

describe('search results grouped by conversation', () => {
  it('orders groups by their newest match and keeps the service order inside each', () => {
    const groups = groupResults([
      found('m9', 'c-2'),
      found('m8', 'c-1'),
      found('m7', 'c-2'),
      found('m6', 'c-3'),
    ]);
    expect(groups.map((group) => group.channelId)).toEqual(['c-2', 'c-1', 'c-3']);
    expect(shownOrder(groups).map((result) => result.message.id)).toEqual(['m9', 'm7', 'm8', 'm6']);
  });

  it('counts a result held twice (pages that overlap) once', () => {
    const groups = groupResults([found('m2', 'c-1'), found('m1', 'c-1'), found('m1', 'c-1')]);
    expect(shownOrder(groups).map((result) => result.message.id)).toEqual(['m2', 'm1']);
  });
});
