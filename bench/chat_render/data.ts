import type { Channel, Message } from '../../web/chat/types';

const PEOPLE = ['Ana Lima', 'Bo Chen', 'Chidi Okafor', 'Dana Weiss', 'Eli Novak', 'Fay Moreau'];

export const ME = 'u-0';

export function conversations(count: number): Channel[] {
  return Array.from({ length: count }, (_, index) => {
    const other = PEOPLE[index % PEOPLE.length]!;
    const group = index % 3 === 0;
    return {
      id: `c-${index}`,
      type: group ? 'GROUP' : 'DIRECT',
      name: group ? `Team ${index}` : null,
      avatarUrl: null,
      members: [
        { id: ME, fullName: 'Me Myself', avatarUrl: null, isAdmin: true },
        {
          id: `u-${(index % PEOPLE.length) + 1}`,
          fullName: other,
          avatarUrl: null,
          isAdmin: false,
        },
      ],
      unreadCount: index % 7,
      lastMessage: {
        author: { fullName: other },
        body: `Last message number ${index}`,
        attachments: [],
      },
      archivedAt: null,
      isAdmin: group,
    };
  });
}

/** A thread of `count` messages, two authors taking turns in runs, a few per hour. */
export function thread(count: number, start = Date.UTC(2026, 0, 5, 8)): Message[] {
  return Array.from({ length: count }, (_, index) => messageAt(index, start + index * 7 * 60_000));
}

export function messageAt(index: number, time: number): Message {
  const mine = Math.floor(index / 3) % 2 === 0;
  return {
    id: `m-${index}`,
    channelId: 'c-0',
    author: mine
      ? { id: ME, fullName: 'Me Myself', avatarUrl: null }
      : { id: 'u-1', fullName: 'Ana Lima', avatarUrl: null },
    body: `Message ${index}: see https://example.com/item/${index}, and tell me what you think.`,
    attachments: [],
    createdAt: new Date(time).toISOString(),
    editedAt: index % 11 === 0 ? new Date(time + 60_000).toISOString() : null,
  };
}
