/** The message a refused reply carries: the service's `error` text or the status fallback. */
export function refusalMessage(body: unknown, status: number): string {
  if (typeof body === 'object' && body !== null && 'error' in body) {
    const { error } = body as { error: unknown };
    if (typeof error === 'string' && error !== '') return error;
  }
  return `Request failed: ${status}`;
}

export function parseJsonOrEmpty(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}

export const UNAUTHORIZED = 'UNAUTHORIZED';
