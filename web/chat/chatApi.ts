import { api } from '../core/api/client';
import { download, upload } from '../core/api/transfer';
import type {
  Attachment,
  Channel,
  ChannelType,
  ChatUser,
  LibraryItem,
  Message,
  SearchResult,
} from './types';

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

/** Where a page of history starts: before a message (or the latest page), or after one. */
export type HistoryCursor =
  { before?: string; after?: undefined } | { after: string; before?: undefined };

/** A page of history, oldest first; more messages exist beyond it (older or newer). */
export interface MessagePage {
  messages: Message[];
  hasMore: boolean;
}

export interface SearchQuery {
  q: string;
  channelId?: string;
  /** The id of the last result held. */
  before?: string;
}

export interface SearchPage {
  results: SearchResult[];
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
  channelMessages: (id: string, cursor: HistoryCursor = {}) =>
    `/api/chat/channels/${id}/messages${queryString({ ...cursor })}`,
  search: (query: SearchQuery) => `/api/chat/search${queryString({ ...query })}`,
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
  const page = async <T>(reply: Promise<unknown>) => {
    const envelope = (await reply) as Envelope<T[]>;
    return { items: envelope.data, hasMore: envelope.meta?.hasMore === true };
  };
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
      page: async (channelId: string, cursor: HistoryCursor = {}): Promise<MessagePage> => {
        const { items, hasMore } = await page<Message>(
          transport.get(chatPaths.channelMessages(channelId, cursor)),
        );
        return { messages: items, hasMore };
      },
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
      list: (query: LibraryQuery): Promise<LibraryPage> =>
        page<LibraryItem>(transport.get(chatPaths.library(query))),
    },
    search: {
      messages: async (query: SearchQuery): Promise<SearchPage> => {
        const { items, hasMore } = await page<SearchResult>(transport.get(chatPaths.search(query)));
        return { results: items, hasMore };
      },
    },
  };
}

export type ChatApi = ReturnType<typeof createChatApi>;

/** The chat requests of the app, through the shared API client. */
export const chatApi = createChatApi({ ...api, upload, download });
