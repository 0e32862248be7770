import { fileOf, transferOf, type DroppedFilePayload } from './nativeFileDrops';

function filesOf(payload: unknown): DroppedFilePayload[] | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { files } = payload as Record<string, unknown>;
  return Array.isArray(files) ? (files as DroppedFilePayload[]) : null;
}

/**
 * Replays the pictures and files the shell read from the clipboard for a paste as the page's
 * own paste event on the focused element, so the page's paste handlers treat them as a paste
 * that carried files.
 */
export function createNativeClipboardFiles(doc: Document): (payload: unknown) => void {
  return (payload) => {
    const files = filesOf(payload);
    if (!files || files.length === 0) return;
    const target = doc.activeElement ?? doc.body;
    target.dispatchEvent(
      new ClipboardEvent('paste', {
        bubbles: true,
        cancelable: true,
        composed: true,
        clipboardData: transferOf(files.map(fileOf)),
      }),
    );
  };
}
