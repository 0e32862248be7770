import { NetworkFailure } from '../api/failure';
import { refusal, replyJsonOrEmpty, request } from '../api/request';

export const UNREACHABLE = 'Can’t reach Orvane. Check your connection.';

// Sign-in requests carry no token and no cookies, and read any refusal's `error` text.
async function signInRequest(path: string, body: object): Promise<Record<string, unknown>> {
  const reply = await request(path, {
    method: 'POST',
    body: { json: body },
    token: 'none',
    unauthorized: 'refuse',
  }).catch((failure: unknown) => {
    throw failure instanceof NetworkFailure ? new Error(UNREACHABLE) : failure;
  });
  if (!reply.ok) throw refusal(reply, 'Something went wrong. Please try again.');
  const parsed = replyJsonOrEmpty(reply);
  return typeof parsed === 'object' && parsed !== null ? (parsed as Record<string, unknown>) : {};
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
