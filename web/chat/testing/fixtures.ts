import type { Channel, Member, Message } from '../types';

export const ME = 'u-me';

export function member(id: string, fullName: string, extra: Partial<Member> = {}): Member {
  return { id, fullName, avatarUrl: null, isAdmin: false, ...extra };
}

export function channel(extra: Partial<Channel> & { id: string }): Channel {
  return {
    type: 'GROUP',
    name: null,
    avatarUrl: null,
    members: [member(ME, 'Me Myself')],
    unreadCount: 0,
    lastMessage: null,
    archivedAt: null,
    isAdmin: false,
    ...extra,
  };
}

export function message(
  id: string,
  createdAt: Date,
  authorId = 'u-ana',
  extra: Partial<Message> = {},
): Message {
  return {
    id,
    channelId: 'c-1',
    author: { id: authorId, fullName: authorId === ME ? 'Me Myself' : 'Ana Lima', avatarUrl: null },
    body: `text of ${id}`,
    attachments: [],
    createdAt: createdAt.toISOString(),
    editedAt: null,
    ...extra,
  };
}
