import type { ChatTransport } from '../chatApi';
import type { Channel, ChatUser, Message } from '../types';

export interface RecordedRequest {
  method: string;
  path: string;
  body?: unknown;
}

type Reply = () => Promise<unknown>;

/**
 * An in-memory stand-in for the chat service in page tests: it answers list requests from
 * its state, accepts every write, and lets a test take over any one request.
 */
export function fakeTransport() {
  const state = {
    channels: [] as Channel[],
    archived: [] as Channel[],
    messages: {} as Record<string, Message[]>,
    users: [] as ChatUser[],
  };
  const requests: RecordedRequest[] = [];
  const overrides = new Map<string, Reply[]>();

  const defaultReply = (method: string, path: string): unknown => {
    if (method === 'GET' && path === '/api/chat/channels') return { data: state.channels };
    if (method === 'GET' && path === '/api/chat/channels?archived=true')
      return { data: state.archived };
    if (method === 'GET' && path === '/api/chat/users') return { data: state.users };
    const messages = /^\/api\/chat\/channels\/([^/]+)\/messages$/.exec(path);
    if (method === 'GET' && messages) return { data: state.messages[messages[1]!] ?? [] };
    if (method === 'POST' && path === '/api/chat/channels') return { data: { id: 'new-channel' } };
    return { data: {} };
  };

  const handle = (method: string, path: string, body?: unknown): Promise<unknown> => {
    requests.push(body === undefined ? { method, path } : { method, path, body });
    const queued = overrides.get(`${method} ${path}`);
    const override = queued?.shift();
    if (override) return override();
    return Promise.resolve(defaultReply(method, path));
  };

  const transport: ChatTransport = {
    get: (path) => handle('GET', path),
    post: (path, body) => handle('POST', path, body),
    patch: (path, body) => handle('PATCH', path, body),
    delete: (path) => handle('DELETE', path),
    upload: (path) => handle('UPLOAD', path),
    download: async (path) => {
      await handle('DOWNLOAD', path);
      return new ArrayBuffer(0);
    },
  };

  return {
    state,
    transport,
    requests,
    /** The next `method path` request gets this reply instead. */
    answerOnce(method: string, path: string, reply: Reply) {
      overrides.set(`${method} ${path}`, [...(overrides.get(`${method} ${path}`) ?? []), reply]);
    },
    /** The next `method path` request fails with this message. */
    failOnce(method: string, path: string, message: string) {
      this.answerOnce(method, path, () => Promise.reject(new Error(message)));
    },
    count(method: string, path: string): number {
      return requests.filter((request) => request.method === method && request.path === path)
        .length;
    },
  };
}

export type FakeTransport = ReturnType<typeof fakeTransport>;

export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/**
 * A transport that hands every request to the fake `current()` gives at that moment, so a
 * module mock made once for a file reaches the fake each test makes afresh.
 */
export function forwardingTransport(current: () => FakeTransport | undefined): ChatTransport {
  return {
    get: (path) => current()!.transport.get(path),
    post: (path, body) => current()!.transport.post(path, body),
    patch: (path, body) => current()!.transport.patch(path, body),
    delete: (path) => current()!.transport.delete(path),
    upload: (path, file) => current()!.transport.upload(path, file),
    download: (path) => current()!.transport.download(path),
  };
}
