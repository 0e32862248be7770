import { describe, expect, it, vi } from 'vitest';
import { createChatApi, type ChatTransport } from './chatApi';

function recordingTransport(reply: unknown = { data: [] }) {
  const calls: { method: string; path: string; body?: unknown }[] = [];
  const record =
    (method: string) =>
    async (path: string, body?: unknown): Promise<unknown> => {
      calls.push(body === undefined ? { method, path } : { method, path, body });
      return reply;
    };
  const transport: ChatTransport = {
    get: record('GET'),
    post: record('POST'),
    patch: record('PATCH'),
    delete: record('DELETE'),
    upload: vi.fn(async (path: string) => {
      calls.push({ method: 'UPLOAD', path });
      return reply;
    }),
    download: vi.fn(async (path: string) => {
      calls.push({ method: 'DOWNLOAD', path });
      return new ArrayBuffer(0);
    }),
  };
  return { api: createChatApi(transport), calls };
}

type Api = ReturnType<typeof createChatApi>;

describe('ChatApi requests', () => {
  it.each<
    [string, (api: Api) => Promise<unknown>, { method: string; path: string; body?: unknown }]
  >([
    [
      'active channels carry no query',
      (api) => api.channels.list(false),
      { method: 'GET', path: '/api/chat/channels' },
    ],
    [
      'archived channels',
      (api) => api.channels.list(true),
      { method: 'GET', path: '/api/chat/channels?archived=true' },
    ],
    ['users', (api) => api.users.list(), { method: 'GET', path: '/api/chat/users' }],
    [
      'a direct conversation omits the name',
      (api) => api.channels.create({ type: 'DIRECT', name: 'ignored', memberIds: ['u1'] }),
      { method: 'POST', path: '/api/chat/channels', body: { type: 'DIRECT', memberIds: ['u1'] } },
    ],
    [
      'a group name is trimmed',
      (api) => api.channels.create({ type: 'GROUP', name: '  Design ', memberIds: ['u1', 'u2'] }),
      {
        method: 'POST',
        path: '/api/chat/channels',
        body: { type: 'GROUP', memberIds: ['u1', 'u2'], name: 'Design' },
      },
    ],
    [
      'mark read',
      (api) => api.channels.markRead('c1'),
      { method: 'POST', path: '/api/chat/channels/c1/read', body: {} },
    ],
    [
      'rename',
      (api) => api.channels.update('c1', { name: 'New' }),
      { method: 'PATCH', path: '/api/chat/channels/c1', body: { name: 'New' } },
    ],
    [
      'archive',
      (api) => api.channels.update('c1', { archived: true }),
      { method: 'PATCH', path: '/api/chat/channels/c1', body: { archived: true } },
    ],
    [
      'add members',
      (api) => api.channels.addMembers('c1', ['u2']),
      { method: 'POST', path: '/api/chat/channels/c1/members', body: { userIds: ['u2'] } },
    ],
    [
      'remove member',
      (api) => api.channels.removeMember('c1', 'u2'),
      { method: 'DELETE', path: '/api/chat/channels/c1/members/u2' },
    ],
    [
      'set admin',
      (api) => api.channels.setAdmin('c1', 'u2', true),
      { method: 'PATCH', path: '/api/chat/channels/c1/members/u2', body: { isAdmin: true } },
    ],
    [
      'remove avatar',
      (api) => api.channels.removeAvatar('c1'),
      { method: 'DELETE', path: '/api/chat/channels/c1/avatar' },
    ],
    [
      'a cursor is encoded, the channel id is not',
      (api) => api.messages.page('c/1?x', { before: '2026-01-01T00:00:00+01:00 &a=b' }),
      {
        method: 'GET',
        path: '/api/chat/channels/c/1?x/messages?before=2026-01-01T00%3A00%3A00%2B01%3A00%20%26a%3Db',
      },
    ],
    [
      'latest messages',
      (api) => api.messages.page('c1'),
      { method: 'GET', path: '/api/chat/channels/c1/messages' },
    ],
    [
      'newer messages',
      (api) => api.messages.page('c1', { after: 'm 9' }),
      { method: 'GET', path: '/api/chat/channels/c1/messages?after=m%209' },
    ],
    [
      'search in one conversation from a cursor',
      (api) => api.search.messages({ q: '"status report" & co', channelId: 'c1', before: 'm1' }),
      {
        method: 'GET',
        path: '/api/chat/search?q=%22status%20report%22%20%26%20co&channelId=c1&before=m1',
      },
    ],
    [
      'text only sends no attachments',
      (api) => api.messages.send('c1', { body: '  hi ', attachments: [] }),
      { method: 'POST', path: '/api/chat/channels/c1/messages', body: { body: 'hi' } },
    ],
    [
      'attachments only send no body',
      (api) =>
        api.messages.send('c1', {
          body: '   ',
          attachments: [
            { id: 'a', fileName: 'f', mimeType: 'image/png', sizeBytes: 1, fileUrl: 'u' },
          ],
        }),
      {
        method: 'POST',
        path: '/api/chat/channels/c1/messages',
        body: {
          attachments: [
            { id: 'a', fileName: 'f', mimeType: 'image/png', sizeBytes: 1, fileUrl: 'u' },
          ],
        },
      },
    ],
    [
      'edit trims',
      (api) => api.messages.edit('m1', ' new '),
      { method: 'PATCH', path: '/api/chat/messages/m1', body: { body: 'new' } },
    ],
    [
      'delete message',
      (api) => api.messages.remove('m1'),
      { method: 'DELETE', path: '/api/chat/messages/m1' },
    ],
    [
      'share',
      (api) => api.attachments.share('a1', { channelIds: ['c1'], body: ' ' }),
      { method: 'POST', path: '/api/chat/attachments/a1/share', body: { channelIds: ['c1'] } },
    ],
    [
      'library with nothing set',
      (api) => api.library.list({ q: '' }),
      { method: 'GET', path: '/api/chat/library' },
    ],
    [
      'library query values are encoded',
      (api) => api.library.list({ kind: 'file', q: 'q&a report', before: '2026-01-01T00:00:00Z' }),
      {
        method: 'GET',
        path: '/api/chat/library?kind=file&q=q%26a%20report&before=2026-01-01T00%3A00%3A00Z',
      },
    ],
    [
      'download',
      (api) => api.attachments.download('a1'),
      { method: 'DOWNLOAD', path: '/api/chat/attachments/a1/download' },
    ],
    [
      'upload',
      (api) => api.attachments.upload(new File(['x'], 'x.txt')),
      { method: 'UPLOAD', path: '/api/chat/attachments/upload' },
    ],
  ])('%s', async (_case, call, expected) => {
    const { api, calls } = recordingTransport({ data: { sent: [] } });
    await call(api);
    expect(calls).toEqual([expected]);
  });
});

describe('ChatApi replies', () => {
  it('unwraps data', async () => {
    const { api } = recordingTransport({ data: [{ id: 'c1' }] });
    await expect(api.channels.list()).resolves.toEqual([{ id: 'c1' }]);
  });

  it.each([
    ['a chat upload', (api: Api, file: File) => api.attachments.upload(file)],
    ['a library upload', (api: Api, file: File) => api.library.upload(file)],
  ])('%s answers with the record the service made', async (_case, upload) => {
    const record = { id: 'a1', fileName: 'x.txt', fileUrl: '/files/a1' };
    const { api } = recordingTransport({ data: record });
    await expect(upload(api, new File(['x'], 'x.txt'))).resolves.toEqual(record);
  });

  it('reads the library page and its hasMore flag', async () => {
    const { api } = recordingTransport({ data: [{ id: 'f1' }], meta: { hasMore: true } });
    await expect(api.library.list({})).resolves.toEqual({ items: [{ id: 'f1' }], hasMore: true });
  });

  it('counts the conversations a share reached', async () => {
    const { api } = recordingTransport({ data: { sent: [{}, {}] } });
    await expect(api.attachments.share('a1', { channelIds: ['c1', 'c2'] })).resolves.toHaveLength(
      2,
    );
  });
});
