import type { LiveEvent, Message } from './types';

/** Messages not loaded yet. */
export type ThreadMessages = Message[] | undefined;

/**
 * What a live event does to the open thread. A new message is appended unless the thread
 * already holds it (a list reply and its event can cross); edits replace and deletions remove
 * by id. The thread keeps all it holds: only the rows near the view are drawn.
 */
export function applyThreadEvent(
  messages: ThreadMessages,
  event: LiveEvent,
  selectedId: string | undefined,
): ThreadMessages {
  switch (event.type) {
    case 'message': {
      const message = event.data as Message;
      if (selectedId === undefined || message.channelId !== selectedId) return messages;
      if (messages?.some((shown) => shown.id === message.id)) return messages;
      return [...(messages ?? []), message];
    }
    case 'message_edited': {
      const edited = event.data as Message;
      if (!messages?.some((message) => message.id === edited.id)) return messages;
      return messages.map((message) => (message.id === edited.id ? edited : message));
    }
    case 'message_deleted': {
      const { id } = event.data as { id: string };
      if (!messages?.some((message) => message.id === id)) return messages;
      return messages.filter((message) => message.id !== id);
    }
    default:
      return messages;
  }
}

/**
 * The thread from a list reply and the live events that arrived while it was requested: the
 * reply may have been computed before or after each of them, and replaying them by id gives
 * the same thread either way.
 */
export function threadFromReply(
  reply: Message[],
  missed: readonly LiveEvent[],
  channelId: string,
): Message[] {
  return missed.reduce<Message[]>(
    (messages, event) => applyThreadEvent(messages, event, channelId) ?? messages,
    reply,
  );
}
