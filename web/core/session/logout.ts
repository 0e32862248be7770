import { request } from '../api/request';
import { signOut } from './signOut';
import { readToken } from './token';
import { reportFailure } from '../reportFailure';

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
    }).catch(reportFailure('Telling the service about the logout'));
  }
  signOut();
}
