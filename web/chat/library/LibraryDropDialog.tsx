import { TriangleAlert, Upload } from 'lucide-react';
import type { AttachmentLimits } from '../attachments/attachmentLimits';
import { ChatModal } from '../ChatModal';
import { KIND_ICONS, fileKind, formatSize } from '../fileKinds';
import { dropNote, dropTitle, type DropSummary, type DroppedFile } from './dropSummary';

interface Props {
  summary: DropSummary;
  limits: AttachmentLimits;
  onCancel: () => void;
  onUpload: () => void;
}

function DroppedRow({ entry }: { entry: DroppedFile }) {
  const Icon = entry.refusal === undefined ? KIND_ICONS[fileKind(entry.type)] : TriangleAlert;
  return (
    <li className={entry.refusal === undefined ? 'drop-row' : 'drop-row refused'}>
      <Icon size={18} aria-hidden />
      <div className="drop-row-text">
        <span className="drop-row-name" title={entry.file.name}>
          {entry.file.name}
        </span>
        <span className="drop-row-detail">{entry.refusal ?? formatSize(entry.file.size)}</span>
      </div>
    </li>
  );
}

/** Asks before files dropped on the app go into the person's Library. */
export function LibraryDropDialog({ summary, limits, onCancel, onUpload }: Props) {
  const passing = summary.passing.length;
  return (
    <ChatModal title={dropTitle(passing)} role="alertdialog" onClose={onCancel}>
      <ul className="drop-rows">
        {summary.listed.map((entry, index) => (
          <DroppedRow key={index} entry={entry} />
        ))}
      </ul>
      {summary.more > 0 && <p className="drop-more">and {summary.more} more…</p>}
      <p className="drop-note">{dropNote(passing, limits)}</p>
      <div className="drop-actions">
        <button type="button" className="drop-cancel" onClick={onCancel}>
          Cancel
        </button>
        {passing > 0 && (
          <button type="button" className="drop-upload" autoFocus onClick={onUpload}>
            <Upload size={16} aria-hidden />
            Upload
          </button>
        )}
      </div>
    </ChatModal>
  );
}
