/** The service's `error` text in a reply body, when it has one. */
export function serviceError(body: unknown): string | undefined {
  if (typeof body === 'object' && body !== null && 'error' in body) {
    const { error } = body;
    if (typeof error === 'string' && error !== '') return error;
  }
  return undefined;
}

export function parseJsonOrEmpty(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}

export const UNAUTHORIZED = 'UNAUTHORIZED';

export const NETWORK_FAILURE_TEXT = 'Couldn’t reach Orvane. Check your connection and try again.';

/** A request that never reached the service; its message is fit to show as it stands. */
export class NetworkFailure extends Error {
  constructor() {
    super(NETWORK_FAILURE_TEXT);
    this.name = 'NetworkFailure';
  }
}

/** The message of a failed request, or the screen's own text when it has none. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message !== '' ? error.message : fallback;
}
