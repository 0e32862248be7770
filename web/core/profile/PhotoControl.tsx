import { Camera, Trash2 } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';
import type { ProgressCallback } from '../api/transfer';
import { useDialogs } from '../dialogs/dialogContext';
import { Avatar } from '../ui/Avatar';
import { Spinner } from '../ui/Spinner';
import { PHOTO_TYPES, photoProblem } from './photoChecks';
import './photoControl.css';

interface Props {
  /** For the initials. */
  name: string;
  photoUrl: string | null | undefined;
  hint?: string;
  editable?: boolean;
  size?: number;
  upload: (file: File, onProgress: ProgressCallback) => Promise<unknown>;
  remove: () => Promise<unknown>;
  /** The line under the removal question. */
  removeMessage: string;
}

type Busy = { kind: 'idle' } | { kind: 'uploading'; percent: number } | { kind: 'removing' };

function failureMessage(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : 'Please try again.';
}

/** A photo with its upload and remove buttons; the file is checked here before it is sent. */
export function PhotoControl({
  name,
  photoUrl,
  hint,
  editable = true,
  size = 72,
  upload,
  remove,
  removeMessage,
}: Props) {
  const dialogs = useDialogs();
  const chooser = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState<Busy>({ kind: 'idle' });
  const hasPhoto = Boolean(photoUrl);

  const onChosen = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Reset, so choosing the same file again is a new choice.
    event.target.value = '';
    if (file === undefined) return;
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

  const onRemove = async () => {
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

  const working = busy.kind !== 'idle';
  return (
    <div className="photo-control">
      <span className="photo-control-picture">
        <Avatar name={name} url={photoUrl} size={size} />
        {busy.kind === 'uploading' && (
          <span className="photo-control-overlay">
            {busy.percent < 100 ? (
              <span
                role="progressbar"
                aria-label="Uploading photo"
                aria-valuemin={0}
                aria-valuemax={100}
                aria-valuenow={busy.percent}
              >
                {busy.percent}%
              </span>
            ) : (
              <Spinner label="Processing photo" />
            )}
          </span>
        )}
      </span>
      <div className="photo-control-text">
        <strong>{name}</strong>
        {hint !== undefined && <p className="photo-control-hint">{hint}</p>}
        {editable && (
          <div className="photo-control-buttons">
            <button
              type="button"
              className="btn btn-secondary"
              disabled={working}
              onClick={() => chooser.current?.click()}
            >
              <Camera size={16} aria-hidden />
              {hasPhoto ? 'Change photo' : 'Upload photo'}
            </button>
            {hasPhoto && (
              <button
                type="button"
                className="btn btn-secondary"
                disabled={working}
                onClick={() => void onRemove()}
              >
                {busy.kind === 'removing' ? (
                  <Spinner label="Removing photo" />
                ) : (
                  <Trash2 size={16} aria-hidden />
                )}
                Remove
              </button>
            )}
            <input
              ref={chooser}
              type="file"
              hidden
              accept={PHOTO_TYPES.join(',')}
              aria-label="Photo file"
              onChange={(event) => void onChosen(event)}
            />
          </div>
        )}
      </div>
    </div>
  );
}
