import { API_BASE } from '../config';

export const UNREACHABLE = 'Can’t reach Orvane. Check your connection.';

// Sign-in requests carry no token and no cookies, and read any refusal's `error` text.
async function signInRequest(path: string, body: object): Promise<Record<string, unknown>> {
  let response: Response;
  try {
    response = await fetch(API_BASE + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  } catch {
    throw new Error(UNREACHABLE);
  }
  let reply: Record<string, unknown> = {};
  try {
    const parsed: unknown = await response.json();
    if (typeof parsed === 'object' && parsed !== null) reply = parsed as Record<string, unknown>;
  } catch {
    /* a reply that is not JSON counts as empty */
  }
  if (!response.ok) {
    const error = typeof reply.error === 'string' && reply.error !== '' ? reply.error : null;
    throw new Error(error ?? 'Something went wrong. Please try again.');
  }
  return reply;
}

export async function requestCode(email: string): Promise<void> {
  await signInRequest('/auth/otp/request', { email: email.trim() });
}

/** Completes with the new session token. */
export async function verifyCode(email: string, otp: string): Promise<string> {
  const reply = await signInRequest('/auth/otp/verify', { email: email.trim(), otp: otp.trim() });
  if (typeof reply.token !== 'string' || reply.token === '') {
    throw new Error('Sign-in failed. Please try again.');
  }
  return reply.token;
}
