import { useSyncExternalStore } from 'react';
import { bridge } from '../../desktop/bridge';
import { chatApi } from '../chatApi';
import { createChannelStore } from '../channelStore';

/** The one channel store of the app. */
export const channelStore = createChannelStore({
  fetchChannels: () => chatApi.channels.list(),
  pushUnread: (count) => bridge.setUnread(count),
});

export function refreshChannelStore(): void {
  channelStore.refresh();
}

/** Called at logout: the total drops to 0 and the desktop badge clears. */
export function resetUnread(): void {
  channelStore.resetUnread();
}

export function channelById(id: string) {
  return channelStore.channelById(id);
}

/** The unread total for the navigation badge. */
export function useUnreadTotal(): number {
  return useSyncExternalStore(channelStore.subscribe, channelStore.unreadTotal);
}
