import { KIND_ICONS, fileKind, formatSize, isImage, isPreviewable } from '../fileKinds';
import { offerImageSave } from '../../desktop/contextImage';
import type { Attachment } from '../types';
import { useThreadFiles } from './threadFiles';
import '../attachments/attachments.css';

/** One attachment as the thread shows it: the picture itself, or a row naming the file. */
export function AttachmentView({ attachment }: { attachment: Attachment }) {
  const files = useThreadFiles();
  if (isImage(attachment.mimeType)) {
    return (
      <button
        type="button"
        className="chat-image-button"
        aria-label={`View photo ${attachment.fileName}`}
        onClick={() => files.viewImage(attachment.id)}
        onContextMenu={() => offerImageSave(() => files.download(attachment))}
      >
        <img
          className="chat-image"
          src={attachment.fileUrl}
          alt={attachment.fileName}
          draggable={false}
        />
      </button>
    );
  }
  const Icon = KIND_ICONS[fileKind(attachment.mimeType)];
  const previewable = isPreviewable(attachment.mimeType);
  const fraction = files.progress.get(attachment.id);
  const downloading = fraction !== undefined;
  return (
    <button
      type="button"
      className="chat-file"
      title={`${previewable ? 'Open' : 'Download'} ${attachment.fileName}`}
      disabled={downloading}
      onClick={() => (previewable ? files.openDocument(attachment) : files.download(attachment))}
    >
      <Icon size={20} aria-hidden />
      <span className="chat-file-name">{attachment.fileName}</span>
      <small>
        {downloading ? `${Math.round(fraction * 100)}%` : formatSize(attachment.sizeBytes)}
      </small>
    </button>
  );
}
