import { request } from '../api/request';
import { signOut } from './signOut';
import { readToken } from './token';

/** Tells the service the token is done with, then signs out whatever its answer. */
export async function logout(beforeSignOut: () => void): Promise<void> {
  beforeSignOut();
  const token = readToken();
  if (token !== null) {
    // Whatever the service answers, the local sign-out follows.
    await request('/auth/logout', {
      method: 'POST',
      token: { bearer: token },
      unauthorized: 'refuse',
    }).catch(() => undefined);
  }
  signOut();
}
