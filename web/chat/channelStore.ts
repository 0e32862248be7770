import { reportFailure } from '../core/reportFailure';
import { createListReloader } from './conversations/listReloader';
import type { Channel } from './types';

const REFRESH_DELAY_MS = 250;

/** The conversations the service lists: the normal list, or the archived groups. */
export type ChannelView = 'active' | 'archived';

export interface ChannelStoreDeps {
  fetchChannels(view: ChannelView): Promise<Channel[]>;
  /** Hands the total to the desktop badge; harmless outside the desktop. */
  pushUnread(count: number): unknown;
}

/** Told of each list reply shown, with the conversation the reload it answers asked to select. */
export type ListShown = (view: ChannelView, list: Channel[], selectId: string | undefined) => void;

/**
 * The app's one copy of the conversation list, behind the chat page and the unread total,
 * and the archived groups while the chat page shows them. Refreshes after live events are
 * debounced (a burst makes one fetch), reloads run one at a time, and only the newest reply
 * of a view is shown.
 */
export function createChannelStore(deps: ChannelStoreDeps) {
  let active: Channel[] | undefined;
  let byId = new Map<string, Channel>();
  let archived: Channel[] | undefined;
  let archivedShown = false;
  let unreadTotal = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  // A refresh after live events and a reload the page asked for fail with different words.
  let activeFailure = 'Refreshing the unread total';
  // Only a refresh sets the total. The page's own reloads show the list at once, but they
  // may answer before the read mark of the conversation it opens, which must not count.
  let totalAsked = false;
  const subscribers = new Set<() => void>();
  const shownListeners = new Set<ListShown>();

  const notify = () => subscribers.forEach((subscriber) => subscriber());

  const pushUnread = (count: number) => {
    // The badge is a convenience; a shell that refuses it must not break the chat.
    Promise.resolve()
      .then(() => deps.pushUnread(count))
      .catch(reportFailure('Updating the unread badge'));
  };

  const setActive = (list: Channel[]) => {
    active = list;
    byId = new Map(list.map((channel) => [channel.id, channel]));
  };

  // Replies to requests sent before a clear are dropped: they belong to the person who left.
  let epoch = 0;
  const current = (apply: (list: Channel[], selectId: string | undefined) => void) => {
    const mine = epoch;
    return (list: Channel[], selectId: string | undefined) => {
      if (mine === epoch) apply(list, selectId);
    };
  };

  const createActiveReloader = () =>
    createListReloader<Channel[]>({
      fetchList: () => deps.fetchChannels('active'),
      // The list and the total keep their last values; the next live event refreshes them.
      failed: (error) => reportFailure(activeFailure)(error),
      apply: current((list, selectId) => {
        setActive(list);
        const takesTotal = totalAsked;
        if (takesTotal) {
          totalAsked = false;
          unreadTotal = list.reduce((sum, channel) => sum + channel.unreadCount, 0);
        }
        notify();
        shownListeners.forEach((listener) => listener('active', list, selectId));
        if (takesTotal) pushUnread(unreadTotal);
      }),
    });

  const createArchivedReloader = () =>
    createListReloader<Channel[]>({
      fetchList: () => deps.fetchChannels('archived'),
      failed: reportFailure('Loading the conversation list'),
      apply: current((list, selectId) => {
        // A reply that arrives after the page has left the view is not kept.
        if (!archivedShown) return;
        archived = list;
        notify();
        shownListeners.forEach((listener) => listener('archived', list, selectId));
      }),
    });

  let reloaders = { active: createActiveReloader(), archived: createArchivedReloader() };

  const shownView = (): ChannelView => (archivedShown ? 'archived' : 'active');

  // Arrow properties: React calls `subscribe` and the readers detached from the store.
  return {
    /** Fetches again shortly, for live events: a burst of them makes one fetch. */
    refresh: (): void => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        activeFailure = 'Refreshing the unread total';
        totalAsked = true;
        void reloaders.active.reload();
        if (archivedShown) void reloaders.archived.reload();
      }, REFRESH_DELAY_MS);
    },
    /**
     * Fetches the shown view now; settles once a reply fetched after this call has been shown
     * or has failed. The listeners hear `selectId` with the first reply shown after it.
     */
    reload: (selectId?: string): Promise<void> => {
      if (archivedShown) return reloaders.archived.reload(selectId);
      activeFailure = 'Loading the conversation list';
      return reloaders.active.reload(selectId);
    },
    /** Which view the chat page shows; the archived groups are fetched only while shown. */
    showArchived: (next: boolean): void => {
      if (archivedShown === next) return;
      archivedShown = next;
      archived = undefined;
      notify();
    },
    shownView,
    /** The shown view's list; undefined until fetched. */
    shownList: (): Channel[] | undefined => (archivedShown ? archived : active),
    /** The page has opened the conversation: its badge goes at once, the total with the next reply. */
    clearUnread: (id: string): void => {
      const cleared = (list: Channel[] | undefined) =>
        list?.map((channel) => (channel.id === id ? { ...channel, unreadCount: 0 } : channel));
      if (active !== undefined) setActive(cleared(active)!);
      archived = cleared(archived);
      notify();
    },
    resetUnread: (): void => {
      unreadTotal = 0;
      notify();
      pushUnread(0);
    },
    /** Forgets everything, as when the person signs out; nothing is pushed to the badge. */
    clear: (): void => {
      clearTimeout(timer);
      timer = undefined;
      epoch++;
      totalAsked = false;
      reloaders = { active: createActiveReloader(), archived: createArchivedReloader() };
      active = undefined;
      byId = new Map();
      archived = undefined;
      archivedShown = false;
      unreadTotal = 0;
      notify();
    },
    channelById: (id: string): Channel | undefined => byId.get(id),
    /** The normal list; undefined until fetched. */
    activeList: (): Channel[] | undefined => active,
    unreadTotal: (): number => unreadTotal,
    subscribe: (subscriber: () => void): (() => void) => {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },
    onListShown: (listener: ListShown): (() => void) => {
      shownListeners.add(listener);
      return () => {
        shownListeners.delete(listener);
      };
    },
  };
}

export type ChannelStore = ReturnType<typeof createChannelStore>;

/** Live events that change nothing the list depends on. */
export function eventRefreshesStore(type: string): boolean {
  return type !== 'message_edited';
}
