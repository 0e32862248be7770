import type { User } from '../session/user';

/** A signed-in person with chat and no tours seen; tests override what they are about. */
export function testUser(overrides: Partial<User> = {}): User {
  return {
    id: 'u1',
    fullName: 'Ada Lovelace',
    email: 'ada@example.com',
    role: 'USER',
    avatarUrl: null,
    modules: ['TEAM_CHAT'],
    companyName: 'Acme',
    toursSeen: [],
    chatSound: null,
    chatSoundVolume: null,
    ...overrides,
  };
}
