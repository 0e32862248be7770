import type { ProgressCallback } from '../../core/api/progress';
import type { ConfirmOptions } from '../../core/dialogs/dialogTypes';
import { failureText } from '../ChatModal';
import { formatSize, isImage } from '../fileKinds';
import type { Attachment } from '../types';
import { quoted } from './attachmentLimits';

/** What a download needs from the page, the service and the host it runs in. */
export interface DownloadDeps {
  desktop: boolean;
  confirm: (options: ConfirmOptions) => Promise<boolean>;
  alert: (options: { title: string; message?: string }) => Promise<void>;
  fetchBytes: (id: string, onProgress: ProgressCallback) => Promise<ArrayBuffer>;
  /** The desktop shell's save into the Downloads folder; resolves with the path. */
  saveDownload: (bytes: ArrayBuffer, name: string) => Promise<string>;
  revealInFolder: (path: string) => Promise<void>;
  /** A browser download of the bytes under the name. */
  saveInBrowser: (bytes: ArrayBuffer, name: string, mimeType: string) => void;
  /** The fraction done, or undefined once the download is over. */
  setProgress: (id: string, fraction: number | undefined) => void;
}

/** Stored images are WebP, so an image is saved under its name with a .webp extension. */
export function downloadName(attachment: Pick<Attachment, 'fileName' | 'mimeType'>): string {
  if (!isImage(attachment.mimeType)) return attachment.fileName;
  return `${attachment.fileName.replace(/\.[^./\\]+$/, '')}.webp`;
}

/**
 * Asks, fetches with progress and saves one attachment: into the Downloads folder through
 * the shell (then offers to show it), or as a browser download. Settles when all is over;
 * failures end in an alert.
 */
export async function downloadAttachment(
  attachment: Attachment,
  deps: DownloadDeps,
): Promise<void> {
  const name = downloadName(attachment);
  const kind = isImage(attachment.mimeType) ? 'image' : 'file';
  const place = deps.desktop ? 'your Downloads folder' : 'your device';
  const wanted = await deps.confirm({
    title: `Download this ${kind}?`,
    message: `${quoted(name)} (${formatSize(attachment.sizeBytes)}) will be saved to ${place}.`,
    confirmLabel: 'Download',
  });
  if (!wanted) return;

  deps.setProgress(attachment.id, 0);
  try {
    const bytes = await deps.fetchBytes(attachment.id, (fraction) =>
      deps.setProgress(attachment.id, fraction),
    );
    if (!deps.desktop) {
      deps.saveInBrowser(bytes, name, attachment.mimeType);
      return;
    }
    const path = await deps.saveDownload(bytes, name);
    const reveal = await deps.confirm({
      title: 'Download complete',
      message: `Saved to ${path}`,
      confirmLabel: 'Show in folder',
      cancelLabel: 'Close',
    });
    if (reveal) await deps.revealInFolder(path);
  } catch (failure) {
    await deps.alert({
      title: `Couldn't download the ${kind}`,
      message: failureText(failure, 'Please try again.'),
    });
  } finally {
    deps.setProgress(attachment.id, undefined);
  }
}

const OBJECT_URL_LIFETIME_MS = 30_000;

/** Hands the bytes to the browser as a download; the object URL outlives the click a while. */
export function saveInBrowser(bytes: ArrayBuffer, name: string, mimeType: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type: mimeType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), OBJECT_URL_LIFETIME_MS);
}
