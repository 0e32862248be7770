import { useEffect, useMemo, useRef, useState } from 'react';
import { reportFailure } from '../../core/reportFailure';
import { chatApi } from '../chatApi';
import type { Channel } from '../types';

/**
 * The conversations results belong to: the ones the page holds, and the archived groups,
 * fetched when a result names a conversation the page does not hold (an archived group is
 * listed only while the archived view is shown).
 */
export function useResultChannels(
  held: readonly Channel[] | undefined,
  channelIds: readonly string[],
): Channel[] {
  const [archived, setArchived] = useState<Channel[]>([]);
  // The conversations missing when the archived groups were last asked for; only the reply
  // to the latest request is kept.
  const askedFor = useRef<string | undefined>(undefined);
  const requests = useRef(0);
  const known = useMemo(() => {
    const heldIds = new Set(held?.map((channel) => channel.id));
    return [...(held ?? []), ...archived.filter((channel) => !heldIds.has(channel.id))];
  }, [held, archived]);
  const missing = useMemo(() => {
    const knownIds = new Set(known.map((channel) => channel.id));
    return channelIds.filter((id) => !knownIds.has(id)).join(' ');
  }, [known, channelIds]);

  useEffect(() => {
    if (held === undefined || missing === '' || askedFor.current === missing) return;
    askedFor.current = missing;
    const request = ++requests.current;
    chatApi.channels.list(true).then((list) => {
      if (request === requests.current) setArchived(list);
    }, reportFailure('Loading the archived groups'));
  }, [held, missing]);

  return known;
}
