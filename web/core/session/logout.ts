import { API_BASE } from '../config';
import { signOut } from './signOut';
import { readToken } from './token';

/** Tells the service the token is done with, then signs out whatever its answer. */
export async function logout(beforeSignOut: () => void): Promise<void> {
  beforeSignOut();
  const token = readToken();
  if (token !== null) {
    await fetch(`${API_BASE}/auth/logout`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}` },
    }).catch(() => undefined);
  }
  signOut();
}
