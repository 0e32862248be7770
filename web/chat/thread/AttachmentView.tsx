import { KIND_ICONS, fileKind, formatSize, isImage } from '../fileKinds';
import type { Attachment } from '../types';

/** One attachment as the thread shows it: the picture itself, or a row naming the file. */
export function AttachmentView({ attachment }: { attachment: Attachment }) {
  if (isImage(attachment.mimeType)) {
    return (
      <img
        className="chat-image"
        src={attachment.fileUrl}
        alt={attachment.fileName}
        draggable={false}
      />
    );
  }
  const Icon = KIND_ICONS[fileKind(attachment.mimeType)];
  return (
    <div className="chat-file">
      <Icon size={20} aria-hidden />
      <span className="chat-file-name">{attachment.fileName}</span>
      <small>{formatSize(attachment.sizeBytes)}</small>
    </div>
  );
}
