import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createChannelStore, eventRefreshesStore, type ChannelView } from './channelStore';
import { deferred } from './testing/fakeTransport';
import { channel } from './testing/fixtures';
import type { Channel } from './types';

const withUnread = (...counts: number[]): Channel[] =>
  counts.map((unreadCount, index) => channel({ id: `c${index}`, unreadCount }));

describe('channel store', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  function setup(fetchChannels: () => Promise<Channel[]>) {
    const pushUnread = vi.fn();
    const store = createChannelStore({ fetchChannels, pushUnread });
    const told = vi.fn();
    store.subscribe(told);
    return { store, pushUnread, told };
  }

  it('ten requests within 250 ms make one fetch, 250 ms after the last', async () => {
    const fetchChannels = vi.fn().mockResolvedValue(withUnread(1));
    const { store } = setup(fetchChannels);
    for (let i = 0; i < 10; i++) {
      store.refresh();
      await vi.advanceTimersByTimeAsync(20);
    }
    expect(fetchChannels).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(229);
    expect(fetchChannels).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchChannels).toHaveBeenCalledTimes(1);
  });

  it('sums the fetched list, tells subscribers and pushes the total', async () => {
    // The list holds only active conversations; an archived one with 4 unread never arrives.
    const { store, pushUnread, told } = setup(vi.fn().mockResolvedValue(withUnread(3, 0, 5)));
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(store.unreadTotal()).toBe(8);
    expect(store.channelById('c2')?.unreadCount).toBe(5);
    expect(told).toHaveBeenCalledTimes(1);
    expect(pushUnread).toHaveBeenCalledWith(8);
  });

  it('pushes the total after every successful refresh, changed or not', async () => {
    const { store, pushUnread } = setup(vi.fn().mockResolvedValue(withUnread(2)));
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(pushUnread.mock.calls).toEqual([[2], [2]]);
  });

  it('an overtaken reply never writes, even when the newer fetch fails', async () => {
    const first = deferred<Channel[]>();
    const second = deferred<Channel[]>();
    const fetchChannels = vi
      .fn()
      .mockReturnValueOnce(first.promise)
      .mockReturnValueOnce(second.promise);
    const { store, pushUnread, told } = setup(fetchChannels);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    second.reject(new Error('offline'));
    first.resolve(withUnread(7));
    await vi.advanceTimersByTimeAsync(0);
    expect(store.unreadTotal()).toBe(0);
    expect(told).not.toHaveBeenCalled();
    expect(pushUnread).not.toHaveBeenCalled();
  });

  it('resetUnread zeroes the total, tells subscribers and clears the badge', async () => {
    const { store, pushUnread, told } = setup(vi.fn().mockResolvedValue(withUnread(4)));
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    store.resetUnread();
    await vi.advanceTimersByTimeAsync(0);
    expect(store.unreadTotal()).toBe(0);
    expect(store.channelById('c0')).toBeDefined();
    expect(told).toHaveBeenCalledTimes(2);
    expect(pushUnread).toHaveBeenLastCalledWith(0);
  });

  it('a refused badge does not break the store and is logged', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = createChannelStore({
      fetchChannels: vi.fn().mockResolvedValue(withUnread(1)),
      pushUnread: () => Promise.reject(new Error('no shell')),
    });
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(store.unreadTotal()).toBe(1);
    expect(logged).toHaveBeenCalledWith('Updating the unread badge failed', expect.any(Error));
    logged.mockRestore();
  });

  it('a failed refresh keeps the total and is logged', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const fetchChannels = vi
      .fn()
      .mockResolvedValueOnce(withUnread(3))
      .mockRejectedValueOnce(new Error('offline'));
    const { store } = setup(fetchChannels);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(store.unreadTotal()).toBe(3);
    expect(logged).toHaveBeenCalledWith('Refreshing the unread total failed', expect.any(Error));
    logged.mockRestore();
  });
});

describe('channel store views and sign-out', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const lists = { active: withUnread(2), archived: [channel({ id: 'old', unreadCount: 4 })] };

  it('a live refresh fetches the archived groups too only while they are shown; the total stays the normal list’s', async () => {
    const fetchChannels = vi.fn((view: ChannelView) => Promise.resolve(lists[view]));
    const store = createChannelStore({ fetchChannels, pushUnread: vi.fn() });
    store.showArchived(true);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(fetchChannels.mock.calls).toEqual([['active'], ['archived']]);
    expect(store.shownList()).toBe(lists.archived);
    expect(store.unreadTotal()).toBe(2);

    store.showArchived(false);
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    expect(fetchChannels.mock.calls.slice(2)).toEqual([['active']]);
    expect(store.shownList()).toBe(lists.active);
  });

  it('a reload of the shown view tells the listeners the selection it asked for, once', async () => {
    const store = createChannelStore({
      fetchChannels: (view) => Promise.resolve(lists[view]),
      pushUnread: vi.fn(),
    });
    const shown = vi.fn();
    store.onListShown(shown);
    await store.reload('c0');
    store.showArchived(true);
    await store.reload();
    expect(shown.mock.calls).toEqual([
      ['active', lists.active, 'c0'],
      ['archived', lists.archived, undefined],
    ]);
  });

  it('clearUnread clears the conversation’s count at once and leaves the total to the next reply', async () => {
    const store = createChannelStore({
      fetchChannels: (view) => Promise.resolve(lists[view]),
      pushUnread: vi.fn(),
    });
    store.refresh();
    await vi.advanceTimersByTimeAsync(250);
    store.clearUnread('c0');
    expect(store.shownList()?.[0]?.unreadCount).toBe(0);
    expect(store.unreadTotal()).toBe(2);
  });

  it('a reload shows the list but leaves the total to the refreshes, which follow read marks', async () => {
    const pushUnread = vi.fn();
    const store = createChannelStore({
      fetchChannels: (view) => Promise.resolve(lists[view]),
      pushUnread,
    });
    await store.reload();
    expect(store.shownList()).toBe(lists.active);
    expect(store.unreadTotal()).toBe(0);
    expect(pushUnread).not.toHaveBeenCalled();
  });

  it('after clear, a reply to a request sent before it writes nothing and pushes nothing', async () => {
    const late = deferred<Channel[]>();
    const pushUnread = vi.fn();
    const store = createChannelStore({ fetchChannels: () => late.promise, pushUnread });
    const pending = store.reload();
    store.clear();
    late.resolve(withUnread(5));
    await pending;
    expect(store.shownList()).toBeUndefined();
    expect(store.unreadTotal()).toBe(0);
    expect(pushUnread).not.toHaveBeenCalled();
  });
});

describe('which live events refresh the store', () => {
  it.each([
    ['message', true],
    ['message_deleted', true],
    ['channel_created', true],
    ['reconnected', true],
    ['something_new', true],
    ['message_edited', false],
  ])('%s → %s', (type, refreshes) => {
    expect(eventRefreshesStore(type)).toBe(refreshes);
  });
});
