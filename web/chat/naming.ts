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
