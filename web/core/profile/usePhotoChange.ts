import { useState } from 'react';
import type { ProgressCallback } from '../api/transfer';
import { useDialogs } from '../dialogs/dialogContext';
import { photoProblem } from './photoChecks';

export type PhotoBusy =
  { kind: 'idle' } | { kind: 'uploading'; percent: number } | { kind: 'removing' };

function failureMessage(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : 'Please try again.';
}

interface PhotoActions {
  upload: (file: File, onProgress: ProgressCallback) => Promise<unknown>;
  remove: () => Promise<unknown>;
  /** The line under the removal question. */
  removeMessage: string;
}

/**
 * Uploading a checked photo with its progress, and removing it after asking; each failure
 * is told in a dialog.
 */
export function usePhotoChange({ upload, remove, removeMessage }: PhotoActions) {
  const dialogs = useDialogs();
  const [busy, setBusy] = useState<PhotoBusy>({ kind: 'idle' });

  const change = async (file: File) => {
    const problem = photoProblem(file);
    if (problem !== null) {
      await dialogs.alert({ title: "Can't use that photo", message: problem });
      return;
    }
    setBusy({ kind: 'uploading', percent: 0 });
    try {
      await upload(file, (fraction) =>
        setBusy({ kind: 'uploading', percent: Math.round(fraction * 100) }),
      );
    } catch (failure) {
      setBusy({ kind: 'idle' });
      await dialogs.alert({ title: 'Photo not updated', message: failureMessage(failure) });
      return;
    }
    setBusy({ kind: 'idle' });
  };

  const removePhoto = async () => {
    const confirmed = await dialogs.confirm({
      title: 'Remove the photo?',
      message: removeMessage,
      confirmLabel: 'Remove',
      danger: true,
    });
    if (!confirmed) return;
    setBusy({ kind: 'removing' });
    try {
      await remove();
    } catch (failure) {
      setBusy({ kind: 'idle' });
      await dialogs.alert({ title: 'Photo not removed', message: failureMessage(failure) });
      return;
    }
    setBusy({ kind: 'idle' });
  };

  return { busy, change, removePhoto };
}
