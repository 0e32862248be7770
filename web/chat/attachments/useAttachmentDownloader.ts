import { useCallback, useMemo, useRef, useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { bridge, isDesktop } from '../../desktop/bridge';
import { chatApi } from '../chatApi';
import type { Attachment } from '../types';
import { downloadAttachment, saveInBrowser } from './attachmentDownload';

// The shell rejects with its failure text; an Error carries it to the alert.
function shellCall<T>(call: Promise<T>): Promise<T> {
  return call.catch((reason: unknown) => {
    throw typeof reason === 'string' ? new Error(reason) : reason;
  });
}

/**
 * The attachment downloader of one screen: `download` starts a download unless that
 * attachment's is already running, and `progress` maps each running download's id to its
 * fraction done.
 */
export function useAttachmentDownloader() {
  const dialogs = useDialogs();
  const [progress, setProgressMap] = useState<ReadonlyMap<string, number>>(new Map());
  const running = useRef(new Set<string>());

  const setProgress = useCallback((id: string, fraction: number | undefined) => {
    setProgressMap((current) => {
      const next = new Map(current);
      if (fraction === undefined) next.delete(id);
      else next.set(id, fraction);
      return next;
    });
  }, []);

  const download = useCallback(
    async (attachment: Attachment) => {
      if (running.current.has(attachment.id)) return;
      running.current.add(attachment.id);
      try {
        await downloadAttachment(attachment, {
          desktop: isDesktop,
          confirm: dialogs.confirm,
          alert: dialogs.alert,
          fetchBytes: chatApi.attachments.download,
          saveDownload: (bytes, name) => shellCall(bridge.saveDownload(bytes, name)),
          revealInFolder: (path) => shellCall(bridge.revealInFolder(path)),
          saveInBrowser,
          setProgress,
        });
      } finally {
        running.current.delete(attachment.id);
      }
    },
    [dialogs, setProgress],
  );

  // One object while nothing changes, so the screens' memos built on it hold.
  return useMemo(() => ({ download, progress }), [download, progress]);
}

export type AttachmentDownloader = ReturnType<typeof useAttachmentDownloader>;
