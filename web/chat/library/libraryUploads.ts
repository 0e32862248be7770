import { useSyncExternalStore } from 'react';
import type { AttachmentLimits } from '../attachments/attachmentLimits';
import { uploadFiles } from '../attachments/uploadFiles';
import { libraryUploadTracker } from '../attachments/uploadTracker';
import { chatApi } from '../chatApi';

// Counts the settled drop batches for the whole app; the Library reloads when it moves.
let settledBatches = 0;
const subscribers = new Set<() => void>();

function subscribe(subscriber: () => void): () => void {
  subscribers.add(subscriber);
  return () => {
    subscribers.delete(subscriber);
  };
}

const snapshot = () => settledBatches;

/** The number of drop upload batches that have settled since the app started. */
export function useLibraryUploadCount(): number {
  return useSyncExternalStore(subscribe, snapshot);
}

/**
 * Uploads dropped files into the person's Library under the app-wide tracker. Settles with
 * the per-file failure texts once every upload has; the batch counts as settled either way.
 */
export async function uploadToLibrary(
  files: readonly File[],
  limits: AttachmentLimits,
): Promise<string[]> {
  try {
    const { errors } = await uploadFiles(
      files,
      chatApi.library.upload,
      limits,
      libraryUploadTracker,
    );
    return errors;
  } finally {
    settledBatches += 1;
    subscribers.forEach((subscriber) => subscriber());
  }
}
