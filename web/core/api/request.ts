import { API_BASE } from '../config';
import { signOut } from '../session/signOut';
import { readToken } from '../session/token';
import { NetworkFailure, UNAUTHORIZED, parseJsonOrEmpty, serviceError } from './failure';
import { sendWithProgress, type Progress } from './progress';

export type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export interface RequestOptions {
  method?: Method;
  /** JSON (the header is set also without a value), a multipart form, or nothing. */
  body?: { json: unknown } | { form: FormData };
  /** The stored token (read afresh, the default), a given one, or none. */
  token?: 'stored' | 'none' | { bearer: string };
  /** Cookies go along also across origins; otherwise the browser's default. */
  cookies?: 'include';
  /** What a 401 does: end the session (the default) or count as any other refusal. */
  unauthorized?: 'sign-out' | 'refuse';
  /** Applied last; they win over the headers set here. */
  headers?: Record<string, string>;
  /** Keeps the request alive when the page unloads. */
  keepalive?: boolean;
  /** Reports progress; such requests go through XMLHttpRequest, which can. */
  progress?: Progress;
  /** Defaults to the API base address. */
  base?: string;
}

export interface Reply {
  status: number;
  ok: boolean;
  bytes: ArrayBuffer;
}

function headersFor(options: RequestOptions): Record<string, string> {
  const headers: Record<string, string> = {};
  if (options.body !== undefined && 'json' in options.body) {
    headers['Content-Type'] = 'application/json';
  }
  const token = options.token ?? 'stored';
  const bearer = token === 'stored' ? readToken() : token === 'none' ? null : token.bearer;
  if (bearer !== null) headers.Authorization = `Bearer ${bearer}`;
  return { ...headers, ...options.headers };
}

function payload(options: RequestOptions): BodyInit | undefined {
  if (options.body === undefined) return undefined;
  if ('form' in options.body) return options.body.form;
  return options.body.json === undefined ? undefined : JSON.stringify(options.body.json);
}

async function sendWithFetch(url: string, options: RequestOptions): Promise<Reply> {
  const response = await fetch(url, {
    method: options.method ?? 'GET',
    credentials: options.cookies,
    headers: headersFor(options),
    body: payload(options),
    keepalive: options.keepalive,
  });
  return { status: response.status, ok: response.ok, bytes: await response.arrayBuffer() };
}

/**
 * Every request of the pages to the service. Fails with a `NetworkFailure` when nothing came
 * back, and with UNAUTHORIZED after signing out on a 401 unless told to refuse instead; any
 * other reply, refused or not, is the caller's to read.
 */
export async function request(path: string, options: RequestOptions = {}): Promise<Reply> {
  const url = (options.base ?? API_BASE) + path;
  const reply = await (
    options.progress === undefined
      ? sendWithFetch(url, options)
      : sendWithProgress(url, {
          method: options.method ?? 'GET',
          withCredentials: options.cookies === 'include',
          headers: headersFor(options),
          body: payload(options),
          progress: options.progress,
        })
  ).catch((failure: unknown) => {
    // Only the platform's own failures mean nothing came back; the text means nothing to a person.
    throw failure instanceof NetworkFailure || failure instanceof TypeError
      ? new NetworkFailure()
      : failure;
  });
  if (reply.status === 401 && (options.unauthorized ?? 'sign-out') === 'sign-out') {
    signOut();
    throw new Error(UNAUTHORIZED);
  }
  return reply;
}

export function replyText(reply: Reply): string {
  return new TextDecoder().decode(reply.bytes);
}

/** The reply parsed as JSON; a body that is not JSON fails with the parse error. */
export function replyJson<T>(reply: Reply): T {
  return JSON.parse(replyText(reply)) as T;
}

/** The body of a reply as JSON; a body that is not JSON counts as an empty object. */
export function replyJsonOrEmpty(reply: Reply): unknown {
  return parseJsonOrEmpty(replyText(reply));
}

/** The failure of a refused reply: the service's `error` text, else the fallback. */
export function refusal(reply: Reply, fallback = `Request failed: ${reply.status}`): Error {
  return new Error(serviceError(replyJsonOrEmpty(reply)) ?? fallback);
}
