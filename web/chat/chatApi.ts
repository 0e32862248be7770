import { api } from '../core/api/client';
import { download, upload } from '../core/api/transfer';
import type { Attachment, Channel, ChannelType, ChatUser, LibraryItem, Message } from './types';

type Progress = (fraction: number) => void;

/** The request operations of the API client that chat uses. */
export interface ChatTransport {
  get(path: string): Promise<unknown>;
  post(path: string, body: object): Promise<unknown>;
  patch(path: string, body: object): Promise<unknown>;
  delete(path: string): Promise<unknown>;
  upload(path: string, file: File, onProgress?: Progress): Promise<unknown>;
  download(path: string, onProgress?: Progress): Promise<ArrayBuffer>;
}

export interface LibraryQuery {
  kind?: 'image' | 'file';
  q?: string;
  before?: string;
}

export interface LibraryPage {
  items: LibraryItem[];
  hasMore: boolean;
}

interface Envelope<T> {
  data: T;
  meta?: { hasMore?: boolean };
}

/** Query string from the non-empty values, each percent-encoded; empty when none remain. */
export function queryString(params: Record<string, string | undefined>): string {
  const pairs = Object.entries(params)
    .filter((entry): entry is [string, string] => entry[1] !== undefined && entry[1] !== '')
    .map(([key, value]) => `${key}=${encodeURIComponent(value)}`);
  return pairs.length === 0 ? '' : `?${pairs.join('&')}`;
}

// Every chat path is built here. Ids are opaque and go in as they are; query values are
// encoded by queryString.
export const chatPaths = {
  users: () => '/api/chat/users',
  channels: (archived = false) => `/api/chat/channels${archived ? '?archived=true' : ''}`,
  channel: (id: string) => `/api/chat/channels/${id}`,
  channelRead: (id: string) => `/api/chat/channels/${id}/read`,
  channelMembers: (id: string) => `/api/chat/channels/${id}/members`,
  channelMember: (id: string, userId: string) => `/api/chat/channels/${id}/members/${userId}`,
  channelAvatar: (id: string) => `/api/chat/channels/${id}/avatar`,
  channelMessages: (id: string, before?: string) =>
    `/api/chat/channels/${id}/messages${queryString({ before })}`,
  message: (id: string) => `/api/chat/messages/${id}`,
  attachmentUpload: () => '/api/chat/attachments/upload',
  attachment: (id: string) => `/api/chat/attachments/${id}`,
  attachmentShare: (id: string) => `/api/chat/attachments/${id}/share`,
  attachmentDownload: (id: string) => `/api/chat/attachments/${id}/download`,
  attachmentPreview: (id: string) => `/api/chat/attachments/${id}/preview`,
  libraryUpload: () => '/api/chat/library/upload',
  library: (query: LibraryQuery) => `/api/chat/library${queryString({ ...query })}`,
};

export interface NewChannel {
  type: ChannelType;
  name?: string;
  memberIds: string[];
}

export interface OutgoingMessage {
  body?: string;
  attachments?: Attachment[];
}

export type ChannelChanges = { name: string } | { archived: boolean };

export function createChatApi(transport: ChatTransport) {
  const data = async <T>(reply: Promise<unknown>): Promise<T> =>
    ((await reply) as Envelope<T>).data;
  const done = async (reply: Promise<unknown>): Promise<void> => {
    await reply;
  };

  return {
    users: {
      list: () => data<ChatUser[]>(transport.get(chatPaths.users())),
    },
    channels: {
      list: (archived = false) => data<Channel[]>(transport.get(chatPaths.channels(archived))),
      create: (input: NewChannel) => {
        const name = input.type === 'GROUP' ? input.name?.trim() : undefined;
        const body = {
          type: input.type,
          memberIds: input.memberIds,
          ...(name !== undefined ? { name } : {}),
        };
        return data<Channel>(transport.post(chatPaths.channels(), body));
      },
      markRead: (id: string) => done(transport.post(chatPaths.channelRead(id), {})),
      update: (id: string, changes: ChannelChanges) =>
        done(transport.patch(chatPaths.channel(id), changes)),
      addMembers: (id: string, userIds: string[]) =>
        done(transport.post(chatPaths.channelMembers(id), { userIds })),
      removeMember: (id: string, userId: string) =>
        done(transport.delete(chatPaths.channelMember(id, userId))),
      setAdmin: (id: string, userId: string, isAdmin: boolean) =>
        done(transport.patch(chatPaths.channelMember(id, userId), { isAdmin })),
      uploadAvatar: (id: string, file: File, onProgress?: Progress) =>
        done(transport.upload(chatPaths.channelAvatar(id), file, onProgress)),
      removeAvatar: (id: string) => done(transport.delete(chatPaths.channelAvatar(id))),
    },
    messages: {
      list: (channelId: string, before?: string) =>
        data<Message[]>(transport.get(chatPaths.channelMessages(channelId, before))),
      send: (channelId: string, input: OutgoingMessage) => {
        const body = input.body?.trim() ?? '';
        const attachments = input.attachments ?? [];
        return done(
          transport.post(chatPaths.channelMessages(channelId), {
            ...(body !== '' ? { body } : {}),
            ...(attachments.length > 0 ? { attachments } : {}),
          }),
        );
      },
      edit: (id: string, text: string) =>
        done(transport.patch(chatPaths.message(id), { body: text.trim() })),
      remove: (id: string) => done(transport.delete(chatPaths.message(id))),
    },
    attachments: {
      upload: (file: File, onProgress?: Progress) =>
        data<Attachment>(transport.upload(chatPaths.attachmentUpload(), file, onProgress)),
      share: (id: string, input: { channelIds: string[]; body?: string }) => {
        const body = input.body?.trim() ?? '';
        return data<{ sent: unknown[] }>(
          transport.post(chatPaths.attachmentShare(id), {
            channelIds: input.channelIds,
            ...(body !== '' ? { body } : {}),
          }),
        ).then((reply) => reply.sent);
      },
      remove: (id: string) => done(transport.delete(chatPaths.attachment(id))),
      download: (id: string, onProgress?: Progress) =>
        transport.download(chatPaths.attachmentDownload(id), onProgress),
      preview: (id: string, onProgress?: Progress) =>
        transport.download(chatPaths.attachmentPreview(id), onProgress),
    },
    library: {
      upload: (file: File, onProgress?: Progress) =>
        data<LibraryItem>(transport.upload(chatPaths.libraryUpload(), file, onProgress)),
      list: async (query: LibraryQuery): Promise<LibraryPage> => {
        const reply = (await transport.get(chatPaths.library(query))) as Envelope<LibraryItem[]>;
        return { items: reply.data, hasMore: reply.meta?.hasMore === true };
      },
    },
  };
}

export type ChatApi = ReturnType<typeof createChatApi>;

/** The chat requests of the app, through the shared API client. */
export const chatApi = createChatApi({ ...api, upload, download });
