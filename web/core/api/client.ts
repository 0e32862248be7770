import { refusal, replyJson, request, type Method } from './request';

async function json<T>(
  method: Method,
  path: string,
  body?: unknown,
  headers?: Record<string, string>,
): Promise<T> {
  const reply = await request(path, { method, body: { json: body }, headers, cookies: 'include' });
  if (!reply.ok) throw refusal(reply);
  return replyJson<T>(reply);
}

/** The request wrapper every page uses for JSON requests to the service. */
export const api = {
  get: <T>(path: string, headers?: Record<string, string>) =>
    json<T>('GET', path, undefined, headers),
  post: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    json<T>('POST', path, body, headers),
  put: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    json<T>('PUT', path, body, headers),
  patch: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    json<T>('PATCH', path, body, headers),
  delete: <T>(path: string, headers?: Record<string, string>) =>
    json<T>('DELETE', path, undefined, headers),
};

export type ApiClient = typeof api;
