import { isImage } from '../fileKinds';
import { timeLabel } from '../timeLabels';
import type { Message } from '../types';

/** One picture as the image viewer shows it. */
export interface ThreadImage {
  id: string;
  src: string;
  alt: string;
  caption: string;
}

/** Every image attachment of the thread, in thread order. */
export function threadImages(messages: readonly Message[], locale?: string): ThreadImage[] {
  return messages.flatMap((message) =>
    message.attachments
      .filter((attachment) => isImage(attachment.mimeType))
      .map((attachment) => ({
        id: attachment.id,
        src: attachment.fileUrl,
        alt: attachment.fileName,
        caption: `${message.author.fullName} · ${timeLabel(new Date(message.createdAt), locale)}`,
      })),
  );
}
