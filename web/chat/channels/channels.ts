import { useSyncExternalStore } from 'react';
import { reportFailure } from '../../core/reportFailure';
import { bridge } from '../../desktop/bridge';
import { chatApi } from '../chatApi';
import { createChannelStore } from '../channelStore';
import type { Channel } from '../types';

/** The one channel store of the app. */
export const channelStore = createChannelStore({
  fetchChannels: (view) => chatApi.channels.list(view === 'archived'),
  pushUnread: (count) => bridge.setUnread(count),
});

/**
 * Marks a conversation read; the answer brings the store up to date. Settles once the
 * service has answered, either way: a failure leaves the count as the service has it, which
 * the list shows, so it is only logged.
 */
export function markRead(channelId: string): Promise<void> {
  return chatApi.channels
    .markRead(channelId)
    .then(channelStore.refresh, reportFailure('Marking the conversation read'));
}

/** Called at logout: the total drops to 0 and the desktop badge clears. */
export function resetUnread(): void {
  channelStore.resetUnread();
}

export function channelById(id: string): Channel | undefined {
  return channelStore.channelById(id);
}

/** The unread total for the navigation badge. */
export function useUnreadTotal(): number {
  return useSyncExternalStore(channelStore.subscribe, channelStore.unreadTotal);
}

/** The normal conversation list; undefined until fetched. */
export function useActiveChannels(): Channel[] | undefined {
  return useSyncExternalStore(channelStore.subscribe, channelStore.activeList);
}
