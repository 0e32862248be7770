import { subscribeLive } from '../../core/live/liveDispatcher';
import { isPanelOpen } from '../../desktop/bridge';
import { eventRefreshesStore } from '../channelStore';
import { currentConversation } from '../currentConversation';
import type { LiveEvent, Message } from '../types';
import { channelStore, markRead } from './channels';

/** What a live event does to the channel store. */
export function applyChannelEvent(event: LiveEvent): void {
  if (!eventRefreshesStore(event.type)) return;
  const message = event.type === 'message' ? (event.data as Message) : undefined;
  // Outside the desktop the panel counts as always open.
  if (message !== undefined && message.channelId === currentConversation() && isPanelOpen()) {
    // A list answered before the read mark would count the message being looked at.
    void markRead(message.channelId);
    return;
  }
  channelStore.refresh();
}

/** Keeps the channel store current until the returned function, which empties it, is called. */
export function followChannels(): () => void {
  channelStore.refresh();
  const stop = subscribeLive('data', applyChannelEvent);
  return () => {
    stop();
    channelStore.clear();
  };
}
