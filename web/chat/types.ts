// Records the chat service sends and receives. Ids are opaque strings, times ISO 8601 texts,
// sizes byte counts; a nullable field may also be absent.

export interface ChatUser {
  id: string;
  fullName: string;
  email: string;
  avatarUrl?: string | null;
}

export interface Member {
  id: string;
  fullName: string;
  avatarUrl?: string | null;
  isAdmin: boolean;
}

export type ChannelType = 'DIRECT' | 'GROUP';

export interface Attachment {
  id: string;
  fileName: string;
  mimeType: string;
  sizeBytes: number;
  fileUrl: string;
}

export interface Author {
  id: string;
  fullName: string;
  avatarUrl?: string | null;
}

export interface LastMessage {
  author: { fullName: string };
  body?: string | null;
  attachments: unknown[];
}

export interface Channel {
  id: string;
  type: ChannelType;
  name?: string | null;
  avatarUrl?: string | null;
  members: Member[];
  unreadCount: number;
  lastMessage?: LastMessage | null;
  archivedAt?: string | null;
  isAdmin: boolean;
}

export interface Message {
  id: string;
  channelId: string;
  author: Author;
  body?: string | null;
  attachments: Attachment[];
  createdAt: string;
  editedAt?: string | null;
}

export interface LibraryItem extends Attachment {
  createdAt: string;
  channelId?: string | null;
  sharedBy?: { id: string; fullName: string } | null;
}

/** A part of a message's text, in UTF-16 code units as a string counts them. */
export interface TextRange {
  start: number;
  end: number;
}

/** A message found by search and the parts of its text that matched. */
export interface SearchResult {
  message: Message;
  ranges: TextRange[];
}

/** One frame of the live connection. */
export interface LiveEvent {
  type: string;
  data: unknown;
}
