import { useSyncExternalStore } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import { KIND_ICONS, fileKind } from '../fileKinds';
import type { UploadEntry, UploadTracker } from './uploadTracker';
import './attachments.css';

function UploadRow({ entry }: { entry: UploadEntry }) {
  const Icon = KIND_ICONS[fileKind(entry.mimeType)];
  const percent = Math.round(entry.progress * 100);
  const processing = entry.status === 'processing';
  return (
    <li className="upload-row">
      <div className="upload-row-line">
        <Icon size={16} aria-hidden />
        <span className="upload-row-name" title={entry.fileName}>
          {entry.fileName}
        </span>
        {processing ? (
          <span className="upload-row-state">
            <Spinner label="Processing" />
            Processing…
          </span>
        ) : (
          <span className="upload-row-state">{percent}%</span>
        )}
      </div>
      <div
        className={processing ? 'upload-bar processing' : 'upload-bar'}
        role="progressbar"
        aria-label={`Uploading ${entry.fileName}`}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <div className="upload-bar-fill" style={{ width: `${percent}%` }} />
      </div>
    </li>
  );
}

/** The uploads a tracker follows; nothing while there are none. */
export function UploadProgressList({ tracker }: { tracker: UploadTracker }) {
  const entries = useSyncExternalStore(tracker.subscribe, tracker.getSnapshot);
  if (entries.length === 0) return null;
  return (
    <ul className="upload-list" aria-label="Uploads in progress">
      {entries.map((entry) => (
        <UploadRow key={entry.id} entry={entry} />
      ))}
    </ul>
  );
}
