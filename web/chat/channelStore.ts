import { reportFailure } from '../core/reportFailure';
import type { Channel } from './types';

const REFRESH_DELAY_MS = 250;

export interface ChannelStoreDeps {
  /** The non-archived conversation list. */
  fetchChannels(): Promise<Channel[]>;
  /** Hands the total to the desktop badge; harmless outside the desktop. */
  pushUnread(count: number): unknown;
}

/**
 * The app-wide copy of the conversation list behind the unread total. Refreshes are
 * debounced (a burst of live events makes one fetch) and only the newest fetch may write.
 */
export function createChannelStore(deps: ChannelStoreDeps) {
  let conversations = new Map<string, Channel>();
  let unreadTotal = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let generation = 0;
  const subscribers = new Set<() => void>();

  const notify = () => subscribers.forEach((subscriber) => subscriber());

  const pushUnread = (count: number) => {
    // The badge is a convenience; a shell that refuses it must not break the chat.
    Promise.resolve()
      .then(() => deps.pushUnread(count))
      .catch(reportFailure('Updating the unread badge'));
  };

  const runRefresh = async () => {
    const mine = ++generation;
    let channels: Channel[];
    try {
      channels = await deps.fetchChannels();
    } catch (error) {
      // The total keeps its last value; the next live event refreshes it again.
      if (mine === generation) reportFailure('Refreshing the unread total')(error);
      return;
    }
    if (mine !== generation) return;
    conversations = new Map(channels.map((channel) => [channel.id, channel]));
    unreadTotal = channels.reduce((sum, channel) => sum + channel.unreadCount, 0);
    notify();
    pushUnread(unreadTotal);
  };

  // Arrow properties: React calls `subscribe` and `unreadTotal` detached from the store.
  return {
    refresh: (): void => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        void runRefresh();
      }, REFRESH_DELAY_MS);
    },
    resetUnread: (): void => {
      unreadTotal = 0;
      notify();
      pushUnread(0);
    },
    channelById: (id: string): Channel | undefined => conversations.get(id),
    unreadTotal: (): number => unreadTotal,
    subscribe: (subscriber: () => void): (() => void) => {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },
  };
}

export type ChannelStore = ReturnType<typeof createChannelStore>;

/** Live events that change nothing the total depends on. */
export function eventRefreshesStore(type: string): boolean {
  return type !== 'message_edited';
}
