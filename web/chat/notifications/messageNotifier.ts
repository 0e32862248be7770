import type { LiveEvent, Message } from '../types';
import type { NotificationRequest } from './notificationPreview';

// At most one message sound in this time, counted from the last sound played.
export const SOUND_GAP_MS = 1500;

export interface MessageNotifierDeps {
  myId: string;
  isLookingAt(channelId: string): boolean;
  /** The conversation's name when the channel store knows it as a group. */
  groupName(channelId: string): string | undefined;
  showNotification(request: NotificationRequest): unknown;
  playSound(): unknown;
  /** Milliseconds. */
  now(): number;
}

function isMessage(data: unknown): data is Message {
  const message = data as Partial<Message> | null;
  return typeof message?.channelId === 'string' && typeof message.author?.id === 'string';
}

/** Handles each live event: a message the person cannot see raises a notification and a sound. */
export function createMessageNotifier(deps: MessageNotifierDeps): (event: LiveEvent) => void {
  let lastSoundAt = 0;
  return (event) => {
    if (event.type !== 'message' || !isMessage(event.data)) return;
    const message = event.data;
    if (message.author.id === deps.myId || deps.isLookingAt(message.channelId)) return;
    const attachments = message.attachments ?? [];
    deps.showNotification({
      sender: message.author.fullName,
      senderPhoto: message.author.avatarUrl,
      channelId: message.channelId,
      groupName: deps.groupName(message.channelId),
      body: message.body,
      attachmentCount: attachments.length,
      allImages:
        attachments.length > 0 &&
        attachments.every((attachment) => attachment.mimeType.startsWith('image/')),
    });
    const now = deps.now();
    if (now - lastSoundAt >= SOUND_GAP_MS) {
      lastSoundAt = now;
      deps.playSound();
    }
  };
}
