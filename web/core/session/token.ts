const TOKEN_KEY = 'orvane_token';

export interface TokenPayload {
  exp?: unknown;
  iat?: unknown;
  [field: string]: unknown;
}

export function readToken(): string | null {
  return localStorage.getItem(TOKEN_KEY);
}

export function storeToken(token: string): void {
  localStorage.setItem(TOKEN_KEY, token);
}

function decodeBase64Url(segment: string): string {
  const base64 = segment.replace(/-/g, '+').replace(/_/g, '/');
  const padded = base64 + '='.repeat((4 - (base64.length % 4)) % 4);
  const binary = atob(padded);
  const bytes = Uint8Array.from(binary, (char) => char.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

/** The token's payload, or null when it cannot be read. The signature is never checked here. */
export function tokenPayload(token: string): TokenPayload | null {
  const segment = token.split('.')[1];
  if (segment === undefined) return null;
  try {
    const payload: unknown = JSON.parse(decodeBase64Url(segment));
    if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) return null;
    return payload as TokenPayload;
  } catch {
    return null;
  }
}

/** An unreadable token counts as expired; one without a numeric `exp` does not. */
export function tokenExpired(token: string, nowMs: number = Date.now()): boolean {
  const payload = tokenPayload(token);
  if (payload === null) return true;
  return typeof payload.exp === 'number' && nowMs / 1000 > payload.exp;
}
