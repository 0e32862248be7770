import { API_BASE } from '../config';
import { readToken } from '../session/token';
import { setLiveDown } from './liveStatus';

/** One pushed event; `reconnected` (with `data` null) is added by the connection itself. */
export interface LiveEvent {
  type: string;
  data: unknown;
}

export type LiveListener = (event: LiveEvent) => void;

const RECONNECT_DELAY_MS = 3000;

export function liveAddress(apiBase: string, token: string | null): string {
  return `${apiBase.replace(/^http/, 'ws')}/ws/chat?token=${encodeURIComponent(token ?? '')}`;
}

// One receive-only socket per page, handing every event to one receiver.
let receive: LiveListener = () => undefined;
let socket: WebSocket | null = null;
let retryTimer: number | null = null;
let wanted = false;
let openedBefore = false;

function cancelRetry(): void {
  if (retryTimer !== null) window.clearTimeout(retryTimer);
  retryTimer = null;
}

function connect(): void {
  // The address is rebuilt for every attempt so a renewed token is picked up.
  const current = new WebSocket(liveAddress(API_BASE, readToken()));
  socket = current;
  current.onopen = () => {
    setLiveDown(false);
    if (openedBefore) receive({ type: 'reconnected', data: null });
    openedBefore = true;
  };
  current.onmessage = (message: MessageEvent) => {
    let event: LiveEvent;
    try {
      event = JSON.parse(String(message.data)) as LiveEvent;
    } catch {
      // A frame that is not JSON is dropped; the connection stays open.
      return;
    }
    receive(event);
  };
  current.onclose = () => {
    if (!wanted || socket !== current) return;
    setLiveDown(true);
    cancelRetry();
    retryTimer = window.setTimeout(connect, RECONNECT_DELAY_MS);
  };
  current.onerror = () => current.close();
}

function ensureConnected(): void {
  if (!wanted || document.visibilityState !== 'visible') return;
  if (
    socket !== null &&
    (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING)
  ) {
    return;
  }
  cancelRetry();
  connect();
}

function start(): void {
  wanted = true;
  connect();
  document.addEventListener('visibilitychange', ensureConnected);
  window.addEventListener('online', ensureConnected);
}

function stop(): void {
  wanted = false;
  setLiveDown(false);
  openedBefore = false;
  cancelRetry();
  document.removeEventListener('visibilitychange', ensureConnected);
  window.removeEventListener('online', ensureConnected);
  const closing = socket;
  socket = null;
  closing?.close();
}

/** Opens the live connection, handing each event to `receiver`; the returned function closes it. */
export function openLiveConnection(receiver: LiveListener): () => void {
  receive = receiver;
  start();
  return stop;
}
