import type { ProgressCallback } from '../../core/api/progress';

export type UploadStatus = 'uploading' | 'processing';

export interface UploadEntry {
  id: number;
  fileName: string;
  mimeType: string;
  sizeBytes: number;
  /** 0 to 1. */
  progress: number;
  status: UploadStatus;
}

/** Runs one upload, reporting the fraction of bytes sent. */
export type TrackedUpload<T> = (onProgress: ProgressCallback) => Promise<T>;

// One counter for every tracker, so entry ids never clash between lists.
let nextEntryId = 1;

/** The uploads that are running, with subscribers; an entry lives exactly as long as its upload. */
export function createUploadTracker() {
  let entries: readonly UploadEntry[] = [];
  const subscribers = new Set<() => void>();

  const notify = () => subscribers.forEach((subscriber) => subscriber());

  const update = (id: number, changes: Partial<Omit<UploadEntry, 'id'>>) => {
    if (!entries.some((entry) => entry.id === id)) return;
    entries = entries.map((entry) => (entry.id === id ? { ...entry, ...changes } : entry));
    notify();
  };

  return {
    async track<T>(
      file: Pick<File, 'name' | 'type' | 'size'>,
      upload: TrackedUpload<T>,
    ): Promise<T> {
      const id = nextEntryId++;
      entries = [
        ...entries,
        {
          id,
          fileName: file.name,
          mimeType: file.type,
          sizeBytes: file.size,
          progress: 0,
          status: 'uploading',
        },
      ];
      notify();
      try {
        // Once every byte is sent the service still works on the file before it answers.
        return await upload((fraction) =>
          update(id, { progress: fraction, ...(fraction >= 1 ? { status: 'processing' } : {}) }),
        );
      } finally {
        entries = entries.filter((entry) => entry.id !== id);
        notify();
      }
    },
    update,
    subscribe: (subscriber: () => void): (() => void) => {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },
    getSnapshot: (): readonly UploadEntry[] => {
      return entries;
    },
  };
}

export type UploadTracker = ReturnType<typeof createUploadTracker>;

/** The app-wide tracker that follows uploads into the Library. */
export const libraryUploadTracker = createUploadTracker();
