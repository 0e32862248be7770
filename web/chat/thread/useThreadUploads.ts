import { useCallback, useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { useSession } from '../../core/session/sessionContext';
import { failureText } from '../ChatModal';
import { attachmentLimits } from '../attachments/attachmentLimits';
import { uploadFiles } from '../attachments/uploadFiles';
import { createUploadTracker } from '../attachments/uploadTracker';
import { chatApi } from '../chatApi';
import type { Attachment } from '../types';

/**
 * The chat page's uploads: files attached with the chooser wait as pending attachments for
 * the next message; files dropped on the thread are sent at once. One tracker per page.
 */
export function useThreadUploads() {
  const dialogs = useDialogs();
  const { user } = useSession();
  const limits = attachmentLimits(user?.role);
  const [tracker] = useState(createUploadTracker);
  const [pending, setPending] = useState<readonly Attachment[]>([]);
  // Attaching and dropping may overlap; uploading lasts until both are over.
  const [running, setRunning] = useState(0);

  const upload = useCallback(
    async (files: readonly File[]) => {
      setRunning((count) => count + 1);
      try {
        return await uploadFiles(files, chatApi.attachments.upload, limits, tracker);
      } finally {
        setRunning((count) => count - 1);
      }
    },
    [limits, tracker],
  );

  const attach = useCallback(
    async (files: readonly File[]) => {
      if (files.length === 0) return;
      const { uploaded, errors } = await upload(files);
      setPending((current) => [...current, ...uploaded]);
      if (errors.length > 0)
        await dialogs.alert({ title: "Some files weren't attached", message: errors.join('\n') });
    },
    [upload, dialogs],
  );

  const dropToSend = useCallback(
    async (channelId: string, files: readonly File[]) => {
      let errors: string[] = [];
      let failure: unknown;
      try {
        const outcome = await upload(files);
        errors = outcome.errors;
        if (outcome.uploaded.length > 0)
          await chatApi.messages.send(channelId, { attachments: outcome.uploaded });
      } catch (caught) {
        failure = caught ?? new Error();
      }
      if (errors.length > 0)
        await dialogs.alert({ title: "Some files weren't sent", message: errors.join('\n') });
      if (failure !== undefined)
        await dialogs.alert({
          title: "Couldn't send the files",
          message: failureText(failure, 'Failed to send the dropped files.'),
        });
    },
    [upload, dialogs],
  );

  const removePending = useCallback((id: string) => {
    setPending((current) => current.filter((attachment) => attachment.id !== id));
  }, []);

  /** Takes the sent attachments out of the pending list; ones attached meanwhile stay. */
  const sentPending = useCallback((sent: readonly Attachment[]) => {
    setPending((current) => current.filter((attachment) => !sent.includes(attachment)));
  }, []);

  return {
    tracker,
    uploading: running > 0,
    pending,
    attach,
    dropToSend,
    removePending,
    sentPending,
  };
}

export type ThreadUploads = ReturnType<typeof useThreadUploads>;
