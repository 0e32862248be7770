import { API_BASE } from '../config';
import { signOut } from '../session/signOut';
import { bearerHeader } from './authHeader';
import { NetworkFailure, UNAUTHORIZED, parseJsonOrEmpty, refusalMessage } from './failure';

type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

async function request<T>(
  method: Method,
  path: string,
  body?: unknown,
  headers: Record<string, string> = {},
): Promise<T> {
  const response = await fetch(API_BASE + path, {
    method,
    credentials: 'include',
    headers: { 'Content-Type': 'application/json', ...bearerHeader(), ...headers },
    body: body === undefined ? undefined : JSON.stringify(body),
  }).catch(() => {
    // fetch fails only when nothing came back; the platform's text means nothing to a person.
    throw new NetworkFailure();
  });
  if (response.status === 401) {
    signOut();
    throw new Error(UNAUTHORIZED);
  }
  if (!response.ok) {
    throw new Error(refusalMessage(parseJsonOrEmpty(await response.text()), response.status));
  }
  return (await response.json()) as T;
}

/** The request wrapper every page uses for JSON requests to the service. */
export const api = {
  get: <T>(path: string, headers?: Record<string, string>) =>
    request<T>('GET', path, undefined, headers),
  post: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    request<T>('POST', path, body, headers),
  put: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    request<T>('PUT', path, body, headers),
  patch: <T>(path: string, body?: unknown, headers?: Record<string, string>) =>
    request<T>('PATCH', path, body, headers),
  delete: <T>(path: string, headers?: Record<string, string>) =>
    request<T>('DELETE', path, undefined, headers),
};

export type ApiClient = typeof api;
