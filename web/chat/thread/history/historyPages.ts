import { threadFromReply } from '../../threadEvents';
import type { LiveEvent, Message } from '../../types';

/** How far the loaded messages reach: whether older and newer ones remain on the service. */
export interface HistoryBounds {
  hasOlder: boolean;
  /** The thread does not end at the latest message (it was opened at an older one). */
  hasNewer: boolean;
}

export const LATEST_BOUNDS: HistoryBounds = { hasOlder: false, hasNewer: false };

/**
 * The loaded messages with an older page put before them. A page and the loaded messages can
 * overlap (a message posted between two requests moves the service's pages along), so what
 * is already held is kept once, where it is.
 */
export function withOlderPage(loaded: readonly Message[], page: readonly Message[]): Message[] {
  const held = new Set(loaded.map((message) => message.id));
  return [...page.filter((message) => !held.has(message.id)), ...loaded];
}

/** The loaded messages with a newer page put after them, each message once. */
export function withNewerPage(loaded: readonly Message[], page: readonly Message[]): Message[] {
  const held = new Set(loaded.map((message) => message.id));
  return [...loaded, ...page.filter((message) => !held.has(message.id))];
}

/** A thread opened at a message: the page before it, the message, and the page after it. */
export function aroundMessage(
  older: readonly Message[],
  message: Message,
  newer: readonly Message[],
): Message[] {
  return withNewerPage(withOlderPage([message], older), newer);
}

/**
 * Replays the live events seen while a page was requested onto the merged thread. A thread
 * that still does not reach the latest message takes no new messages: they belong after the
 * pages not loaded yet, which bring them in their turn.
 */
export function replayMissed(
  messages: Message[],
  missed: readonly LiveEvent[],
  channelId: string,
  bounds: HistoryBounds,
): Message[] {
  const events = bounds.hasNewer ? missed.filter((event) => event.type !== 'message') : missed;
  return threadFromReply(messages, events, channelId);
}
