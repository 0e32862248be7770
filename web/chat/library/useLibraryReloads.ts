import { useEffect, useRef } from 'react';
import { useLiveEvents } from '../../core/live/useLiveEvents';
import type { Message } from '../types';
import { useLibraryUploadCount } from './libraryUploads';

/** Live events after which the first page is loaded again. */
function reloadsLibrary(type: string, data: unknown): boolean {
  if (type === 'message') return ((data as Message | null)?.attachments?.length ?? 0) > 0;
  return type === 'message_edited' || type === 'message_deleted' || type === 'reconnected';
}

/** Loads the first page again whenever files may have come or gone. */
export function useLibraryReloads(reload: () => void): void {
  // A drop batch that settled may have added files: the first page again, replacing the list.
  const uploadCount = useLibraryUploadCount();
  const reloadedAtCount = useRef(uploadCount);
  useEffect(() => {
    if (reloadedAtCount.current === uploadCount) return;
    reloadedAtCount.current = uploadCount;
    reload();
  }, [uploadCount, reload]);

  useLiveEvents((event) => {
    if (reloadsLibrary(event.type, event.data)) reload();
  });
}
