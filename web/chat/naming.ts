import type { Channel, Member } from './types';

/** The first member who is not the signed-in user; it names a direct conversation. */
export function otherMember(channel: Channel, myId: string): Member | undefined {
  return channel.members.find((member) => member.id !== myId);
}

export function conversationName(channel: Channel, myId: string): string {
  if (channel.type === 'GROUP') return channel.name ?? 'Group';
  return otherMember(channel, myId)?.fullName ?? 'Direct message';
}

export function conversationAvatarUrl(channel: Channel, myId: string): string | undefined {
  const url = channel.type === 'DIRECT' ? otherMember(channel, myId)?.avatarUrl : channel.avatarUrl;
  return url ?? undefined;
}

export function initials(name: string): string {
  const words = name.trim().split(/\s+/);
  // Array.from keeps a letter outside the basic plane whole.
  const letters = words
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}
