import { describe, expect, it } from 'vitest';
import { conversationAvatarUrl, conversationName, otherMember } from './naming';
import { channel, member, ME } from './testing/fixtures';

describe('conversation naming and avatar', () => {
  const ana = member('u-ana', 'Ana Lima', { avatarUrl: 'https://img/ana.png' });
  const me = member(ME, 'Me Myself', { avatarUrl: 'https://img/me.png' });

  it.each([
    [
      'named group',
      channel({ id: 'g', name: 'Design', avatarUrl: 'https://img/g.png' }),
      'Design',
      'https://img/g.png',
    ],
    ['unnamed group without photo', channel({ id: 'g' }), 'Group', undefined],
    [
      'direct with the other person first',
      channel({ id: 'd', type: 'DIRECT', members: [ana, me] }),
      'Ana Lima',
      'https://img/ana.png',
    ],
    [
      'direct with the other person second',
      channel({ id: 'd', type: 'DIRECT', members: [me, ana] }),
      'Ana Lima',
      'https://img/ana.png',
    ],
    [
      'direct with only me',
      channel({ id: 'd', type: 'DIRECT', members: [me], avatarUrl: 'https://img/x.png' }),
      'Direct message',
      undefined,
    ],
  ])('%s', (_case, conversation, name, avatar) => {
    expect(conversationName(conversation, ME)).toBe(name);
    expect(conversationAvatarUrl(conversation, ME)).toBe(avatar);
  });

  it('otherMember skips the signed-in user', () => {
    expect(otherMember(channel({ id: 'd', members: [me, ana] }), ME)).toBe(ana);
    expect(otherMember(channel({ id: 'd', members: [me] }), ME)).toBeUndefined();
  });
});
