import { Download, Share2, Trash2 } from 'lucide-react';
import { Spinner } from '../../core/ui/Spinner';
import { KIND_ICONS, fileKind, formatSize, isImage, isPreviewable } from '../fileKinds';
import type { Channel, LibraryItem } from '../types';
import { canDelete, ownerAndPlace, shortDate } from './libraryItems';

interface Props {
  item: LibraryItem;
  myId: string;
  role: string;
  channels: readonly Channel[];
  /** Fraction done while this item's download runs. */
  downloadProgress: number | undefined;
  deleting: boolean;
  onView: () => void;
  onOpen: () => void;
  onShare: () => void;
  onDownload: () => void;
  onDelete: () => void;
}

export function LibraryCard(props: Props) {
  const { item, downloadProgress, deleting } = props;
  const Icon = KIND_ICONS[fileKind(item.mimeType)];
  const place = ownerAndPlace(item, props.channels, props.myId);
  const downloading = downloadProgress !== undefined;
  const picture = isImage(item.mimeType);
  // A picture opens in the image viewer, a document in the document viewer; others download.
  const opener = picture
    ? { verb: 'View', action: props.onView }
    : isPreviewable(item.mimeType)
      ? { verb: 'Open', action: props.onOpen }
      : { verb: 'Download', action: props.onDownload };
  return (
    <li className="library-card">
      <button
        type="button"
        className="library-thumb"
        aria-label={`${opener.verb} ${item.fileName}`}
        onClick={opener.action}
      >
        {picture ? (
          <img src={item.fileUrl} alt="" loading="lazy" draggable={false} />
        ) : (
          <Icon size={36} aria-hidden />
        )}
      </button>
      <div className="library-card-text">
        <span className="library-card-name" title={item.fileName}>
          {item.fileName}
        </span>
        <small>
          {formatSize(item.sizeBytes)} · {shortDate(item.createdAt)}
        </small>
        <small className="library-card-place" title={place}>
          {place}
        </small>
      </div>
      <div className="library-card-actions">
        <button
          type="button"
          title="Share"
          aria-label={`Share ${item.fileName}`}
          onClick={props.onShare}
        >
          <Share2 size={15} aria-hidden />
        </button>
        <button
          type="button"
          title="Download"
          aria-label={`Download ${item.fileName}`}
          disabled={downloading}
          onClick={props.onDownload}
        >
          {downloading ? (
            `${Math.round(downloadProgress * 100)}%`
          ) : (
            <Download size={15} aria-hidden />
          )}
        </button>
        {canDelete(item, props.myId, props.role) && (
          <button
            type="button"
            title="Delete"
            aria-label={`Delete ${item.fileName}`}
            disabled={deleting}
            onClick={props.onDelete}
          >
            {deleting ? <Spinner label="Deleting" /> : <Trash2 size={15} aria-hidden />}
          </button>
        )}
      </div>
    </li>
  );
}
