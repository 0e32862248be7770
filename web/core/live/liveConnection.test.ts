import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeToken } from '../session/token';
import type { LiveEvent, LiveListener } from './liveConnection';

/** A socket the test opens, feeds and drops by hand. */
class FakeSocket {
  static CONNECTING = 0;
  static OPEN = 1;
  static CLOSED = 3;
  static all: FakeSocket[] = [];
  readyState = FakeSocket.CONNECTING;
  onopen?: () => void;
  onmessage?: (message: { data: string }) => void;
  onclose?: () => void;
  onerror?: () => void;

  constructor(public url: string) {
    FakeSocket.all.push(this);
  }
  open() {
    this.readyState = FakeSocket.OPEN;
    this.onopen?.();
  }
  receive(data: string) {
    this.onmessage?.({ data });
  }
  close() {
    if (this.readyState === FakeSocket.CLOSED) return;
    this.readyState = FakeSocket.CLOSED;
    this.onclose?.();
  }
}

const sockets = () => FakeSocket.all;
const latest = () => FakeSocket.all[FakeSocket.all.length - 1]!;

async function freshConnection() {
  vi.resetModules();
  const connection = await import('./liveConnection');
  const { subscribeLive } = await import('./liveDispatcher');
  return {
    ...connection,
    subscribeLive: (listener: LiveListener) => subscribeLive('view', listener),
  };
}

describe('live connection', () => {
  let unsubscribers: Array<() => void> = [];

  beforeEach(() => {
    vi.useFakeTimers();
    FakeSocket.all = [];
    vi.stubGlobal('WebSocket', FakeSocket);
  });
  afterEach(() => {
    unsubscribers.forEach((unsubscribe) => unsubscribe());
    unsubscribers = [];
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  async function listen() {
    const { subscribeLive } = await freshConnection();
    const events: LiveEvent[] = [];
    unsubscribers.push(subscribeLive((event) => events.push(event)));
    return { events, subscribeLive };
  }

  it('builds the address from the API base and the current token', async () => {
    const { liveAddress } = await freshConnection();
    expect(liveAddress('https://api.test', 'a b/c')).toBe('wss://api.test/ws/chat?token=a%20b%2Fc');
    expect(liveAddress('http://localhost:3001', null)).toBe('ws://localhost:3001/ws/chat?token=');
  });

  it('delivers reconnected only after a reopening, before that socket’s frames', async () => {
    storeToken('first');
    const { events } = await listen();
    expect(latest().url).toContain('token=first');
    latest().open();
    latest().receive('{"type":"message","data":{"id":"m1"}}');
    latest().close();

    storeToken('second');
    await vi.advanceTimersByTimeAsync(2999);
    expect(sockets()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(sockets()).toHaveLength(2);
    expect(latest().url).toContain('token=second');
    latest().open();
    latest().receive('{"type":"message","data":{"id":"m2"}}');

    expect(events.map((event) => event.type)).toEqual(['message', 'reconnected', 'message']);
    expect(events[1]).toEqual({ type: 'reconnected', data: null });
  });

  it('retries every 3 s while the service refuses, and on error too', async () => {
    await listen();
    latest().onerror!();
    await vi.advanceTimersByTimeAsync(3000);
    latest().close();
    await vi.advanceTimersByTimeAsync(3000);
    expect(sockets()).toHaveLength(3);
  });

  it('reconnects at once when the page becomes visible or the network returns', async () => {
    await listen();
    latest().close();
    window.dispatchEvent(new Event('online'));
    expect(sockets()).toHaveLength(2);
    // The socket is connecting: nothing more happens, and the cancelled retry never fires.
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.advanceTimersByTimeAsync(3000);
    expect(sockets()).toHaveLength(2);
  });

  it('counts as down from a drop or refusal until a socket opens; a stop is no drop', async () => {
    const { subscribeLive } = await freshConnection();
    const { liveDown } = await import('./liveStatus');
    const stop = subscribeLive(() => undefined);
    expect(liveDown()).toBe(false);
    latest().onerror!();
    expect(liveDown()).toBe(true);
    await vi.advanceTimersByTimeAsync(3000);
    expect(liveDown()).toBe(true);
    latest().open();
    expect(liveDown()).toBe(false);
    latest().close();
    expect(liveDown()).toBe(true);
    stop();
    expect(liveDown()).toBe(false);
  });

  it('drops frames that are not JSON and stays open', async () => {
    const { events } = await listen();
    latest().open();
    latest().receive('not json');
    latest().receive('{"type":"ping","data":1}');
    expect(events).toEqual([{ type: 'ping', data: 1 }]);
    expect(sockets()).toHaveLength(1);
  });

  it('a listener that throws does not stop delivery to the listeners after it', async () => {
    const report = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { subscribeLive } = await freshConnection();
    const after: string[] = [];
    unsubscribers.push(
      subscribeLive(() => {
        throw new Error('broken listener');
      }),
    );
    unsubscribers.push(subscribeLive((event) => after.push(event.type)));
    latest().open();
    latest().receive('{"type":"message","data":null}');
    latest().close();
    await vi.advanceTimersByTimeAsync(3000);
    latest().open();
    latest().receive('{"type":"message_deleted","data":null}');
    expect(after).toEqual(['message', 'reconnected', 'message_deleted']);
    expect(report).toHaveBeenCalledTimes(3);
    report.mockRestore();
  });

  it('closes with the last subscriber, retries nothing, and starts afresh without reconnected', async () => {
    const { events, subscribeLive } = await listen();
    const second: LiveEvent[] = [];
    const stopSecond = subscribeLive((event) => second.push(event));
    latest().open();
    latest().receive('{"type":"a","data":null}');
    expect(second).toHaveLength(1);

    unsubscribers.pop()!();
    expect(latest().readyState).toBe(FakeSocket.OPEN);
    stopSecond();
    expect(latest().readyState).toBe(FakeSocket.CLOSED);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(sockets()).toHaveLength(1);

    unsubscribers.push(subscribeLive((event) => events.push(event)));
    expect(sockets()).toHaveLength(2);
    latest().open();
    expect(events.map((event) => event.type)).toEqual(['a']);
  });

  it('hands each event to the data handlers before the views, whatever the order they came in', async () => {
    vi.resetModules();
    const { subscribeLive } = await import('./liveDispatcher');
    const seen: string[] = [];
    unsubscribers.push(subscribeLive('view', (event) => seen.push(`view ${event.type}`)));
    const stopData = subscribeLive('data', (event) => seen.push(`data ${event.type}`));
    latest().open();
    latest().receive('{"type":"message","data":null}');
    expect(seen).toEqual(['data message', 'view message']);
    expect(sockets()).toHaveLength(1);
    // The connection stays while a handler of either stage is left.
    stopData();
    expect(latest().readyState).toBe(FakeSocket.OPEN);
  });
});
