import { isImage } from '../fileKinds';
import { conversationName } from '../naming';
import type { Channel, LibraryItem } from '../types';

/** A later page appended to the list; an item whose file is already shown is left out. */
export function appendPage(
  shown: readonly LibraryItem[],
  page: readonly LibraryItem[],
): LibraryItem[] {
  const urls = new Set(shown.map((item) => item.fileUrl));
  return [...shown, ...page.filter((item) => !urls.has(item.fileUrl))];
}

/** Every item of the same file leaves the list. */
export function withoutFile(items: readonly LibraryItem[], fileUrl: string): LibraryItem[] {
  return items.filter((item) => item.fileUrl !== fileUrl);
}

export function shortDate(iso: string, locale?: string): string {
  return new Date(iso).toLocaleDateString(locale, {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
  });
}

export function ownerName(item: LibraryItem, myId: string): string {
  if (item.sharedBy?.id === myId) return 'You';
  return item.sharedBy?.fullName ?? 'Unknown';
}

/** Where the file lives: its conversation's name, or a note that only its owner sees it. */
export function placeOf(
  item: LibraryItem,
  channels: readonly Channel[],
  myId: string,
): string | undefined {
  if (item.channelId === null || item.channelId === undefined) return 'Only you · not shared yet';
  const channel = channels.find((candidate) => candidate.id === item.channelId);
  return channel ? conversationName(channel, myId) : undefined;
}

export function ownerAndPlace(
  item: LibraryItem,
  channels: readonly Channel[],
  myId: string,
): string {
  const place = placeOf(item, channels, myId);
  return place === undefined ? ownerName(item, myId) : `${ownerName(item, myId)} · ${place}`;
}

export function kindWord(item: LibraryItem): 'image' | 'file' {
  return isImage(item.mimeType) ? 'image' : 'file';
}

/** The confirm a delete asks for: the owner loses it from their chats, others from everyone's. */
export function deleteQuestion(item: LibraryItem, myId: string) {
  const name = `"${item.fileName}"`;
  const own = item.sharedBy?.id === myId;
  return {
    title: `Delete this ${kindWord(item)}?`,
    message: own
      ? `${name} will be removed from your Library and from every chat you sent it to, for everyone. This can't be undone.`
      : `${name} will be removed from every chat and Library in your company, for everyone. This can't be undone.`,
    confirmLabel: 'Delete',
    danger: true,
  };
}

export function canDelete(item: LibraryItem, myId: string, role: string): boolean {
  return item.sharedBy?.id === myId || role === 'SUPER_ADMIN';
}

/** The images of the list in list order, as the image viewer shows them. */
export function libraryImages(items: readonly LibraryItem[], locale?: string) {
  return items
    .filter((item) => isImage(item.mimeType))
    .map((item) => ({
      id: item.id,
      src: item.fileUrl,
      alt: item.fileName,
      caption: `${item.sharedBy?.fullName ?? 'Unknown'} · ${shortDate(item.createdAt, locale)}`,
    }));
}
