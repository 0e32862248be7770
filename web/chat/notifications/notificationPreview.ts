/** What the new-message notifier asks to show. */
export interface NotificationRequest {
  sender: string;
  /** The address of the sender's photo, shown as the notification's icon. */
  senderPhoto?: string | null;
  /** The message's conversation, which a click on the notification opens. */
  channelId?: string;
  /** The conversation's name when it is a group the channel store knows. */
  groupName?: string | null;
  body?: string | null;
  attachmentCount: number;
  /** At least one attachment, and every one an image. */
  allImages: boolean;
}

const LONGEST_PREVIEW = 140;

export function notificationTitle(request: NotificationRequest): string {
  return request.groupName ? `${request.sender} · ${request.groupName}` : request.sender;
}

/** The notification's text: the folded message text, cut to 140 characters, or what was sent. */
export function notificationPreview(request: NotificationRequest): string {
  const text = (request.body ?? '').replace(/\s+/g, ' ').trim();
  if (text !== '') {
    // Counted in code points, so a cut never splits an emoji.
    const characters = [...text];
    return characters.length > LONGEST_PREVIEW
      ? `${characters.slice(0, LONGEST_PREVIEW - 1).join('')}…`
      : text;
  }
  if (request.attachmentCount === 0) return 'New message';
  const kind = request.allImages ? 'photo' : 'file';
  const what = request.attachmentCount === 1 ? `a ${kind}` : `${request.attachmentCount} ${kind}s`;
  return `📎 Sent ${what}`;
}
