import { replyJson, request } from '../api/request';
import { readToken, storeToken, tokenExpired, tokenPayload } from './token';
import { reportFailure } from '../reportFailure';

const CHECK_INTERVAL_MS = 3_600_000;
const REFRESH_AGE_MS = 86_400_000;

function dueForRefresh(token: string, nowMs: number): boolean {
  if (tokenExpired(token, nowMs)) return false;
  const issuedAt = tokenPayload(token)?.iat;
  return typeof issuedAt === 'number' && nowMs - issuedAt * 1000 >= REFRESH_AGE_MS;
}

async function refresh(apiBase: string, token: string): Promise<void> {
  // Sent without cookies, and a refused refresh must not sign out.
  const reply = await request('/auth/refresh', {
    base: apiBase,
    method: 'POST',
    body: { json: undefined },
    token: { bearer: token },
    unauthorized: 'refuse',
  });
  if (!reply.ok) return;
  const renewed = replyJson<{ token?: unknown }>(reply).token;
  // A token stored meanwhile (a sign-in in another window) is newer than ours.
  if (typeof renewed === 'string' && readToken() === token) storeToken(renewed);
}

/** Renews the token once it is a day old; returns the function that stops the schedule. */
export function startTokenRefresh(apiBase: string): () => void {
  let inFlight = false;

  const check = () => {
    if (inFlight) return;
    const token = readToken();
    if (token === null || !dueForRefresh(token, Date.now())) return;
    inFlight = true;
    refresh(apiBase, token)
      // The next check tries again; the current token stays valid meanwhile.
      .catch(reportFailure('Renewing the session token'))
      .finally(() => {
        inFlight = false;
      });
  };
  const onVisibility = () => {
    if (document.visibilityState === 'visible') check();
  };

  check();
  const interval = window.setInterval(check, CHECK_INTERVAL_MS);
  document.addEventListener('visibilitychange', onVisibility);
  window.addEventListener('online', check);
  return () => {
    window.clearInterval(interval);
    document.removeEventListener('visibilitychange', onVisibility);
    window.removeEventListener('online', check);
  };
}
