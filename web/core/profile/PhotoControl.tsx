import { Camera, Trash2 } from 'lucide-react';
import { useRef, type ChangeEvent } from 'react';
import type { ProgressCallback } from '../api/transfer';
import { Avatar } from '../ui/Avatar';
import { Spinner } from '../ui/Spinner';
import { PHOTO_TYPES } from './photoChecks';
import { usePhotoChange } from './usePhotoChange';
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
  const chooser = useRef<HTMLInputElement>(null);
  const { busy, change, removePhoto } = usePhotoChange({ upload, remove, removeMessage });
  const hasPhoto = Boolean(photoUrl);

  const onChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Reset, so choosing the same file again is a new choice.
    event.target.value = '';
    if (file !== undefined) void change(file);
  };

  const working = busy.kind !== 'idle';
  return (
    <div className="photo-control">
      <span className="photo-control-picture">
        <Avatar name={name} url={photoUrl} size={size} />
        {busy.kind === 'uploading' && <UploadProgress percent={busy.percent} />}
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
                onClick={() => void removePhoto()}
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
              onChange={onChosen}
            />
          </div>
        )}
      </div>
    </div>
  );
}

/** Over the photo while it uploads: the percentage, then a spinner while the service works. */
function UploadProgress({ percent }: { percent: number }) {
  return (
    <span className="photo-control-overlay">
      {percent < 100 ? (
        <span
          role="progressbar"
          aria-label="Uploading photo"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
        >
          {percent}%
        </span>
      ) : (
        <Spinner label="Processing photo" />
      )}
    </span>
  );
}
