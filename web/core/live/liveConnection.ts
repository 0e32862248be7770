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

// One receive-only socket per page, kept open while anyone listens.
const listeners = new Set<LiveListener>();
let socket: WebSocket | null = null;
let retryTimer: number | null = null;
let wanted = false;
let openedBefore = false;

function deliver(event: LiveEvent): void {
  // Each listener gets the event even when one before it fails.
  for (const listener of listeners) {
    try {
      listener(event);
    } catch (error) {
      console.error(`A live ${event.type} event listener failed`, error);
    }
  }
}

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
    if (openedBefore) deliver({ type: 'reconnected', data: null });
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
    deliver(event);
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

/** Listens to every live event; the returned function stops listening. */
export function subscribeLive(listener: LiveListener): () => void {
  // A wrapper per call, so one function subscribed twice counts twice.
  const entry: LiveListener = (event) => listener(event);
  listeners.add(entry);
  if (listeners.size === 1) start();
  return () => {
    if (!listeners.delete(entry)) return;
    if (listeners.size === 0) stop();
  };
}
