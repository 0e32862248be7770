import type { LiveEvent, Message } from './types';

/** Messages not loaded yet. */
export type ThreadMessages = Message[] | undefined;

/**
 * What a live event does to the open thread. A new message is appended as it is (the
 * service sends each one once); edits replace and deletions remove by id.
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

/** Events after which the page reloads its conversation list. */
const LIST_EVENTS = new Set([
  'message',
  'channel_created',
  'channel_updated',
  'members_updated',
  'reconnected',
]);

export function eventReloadsConversations(type: string): boolean {
  return LIST_EVENTS.has(type);
}
