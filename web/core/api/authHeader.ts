import { readToken } from '../session/token';

/** `Authorization: Bearer <token>` when a token is stored, read afresh on every call. */
export function bearerHeader(): Record<string, string> {
  const token = readToken();
  return token === null ? {} : { Authorization: `Bearer ${token}` };
}
