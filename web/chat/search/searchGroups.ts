import type { SearchResult } from '../types';

/** The results of one conversation, in the order the service found them. */
export interface ResultGroup {
  channelId: string;
  results: SearchResult[];
}

/**
 * Results grouped by conversation, the conversation with the newest match first. A result
 * already held (pages of a search can overlap when messages are posted meanwhile) counts once.
 */
export function groupResults(results: readonly SearchResult[]): ResultGroup[] {
  const groups = new Map<string, ResultGroup>();
  const seen = new Set<string>();
  for (const result of results) {
    if (seen.has(result.message.id)) continue;
    seen.add(result.message.id);
    const channelId = result.message.channelId;
    let group = groups.get(channelId);
    if (group === undefined) {
      group = { channelId, results: [] };
      groups.set(channelId, group);
    }
    group.results.push(result);
  }
  return [...groups.values()];
}

/** The results in the order the list shows them, for moving through them with the keyboard. */
export function shownOrder(groups: readonly ResultGroup[]): SearchResult[] {
  return groups.flatMap((group) => group.results);
}
