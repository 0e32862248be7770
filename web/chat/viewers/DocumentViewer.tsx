import { lazy, Suspense } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import type { AttachmentDownloader } from '../attachments/useAttachmentDownloader';
import type { Attachment } from '../types';
import './viewers.css';

// The viewer and the PDF renderer load only when the first document opens.
const OpenDocumentViewer = lazy(() =>
  import('./OpenDocumentViewer').then((module) => ({ default: module.OpenDocumentViewer })),
);

export interface DocumentViewerProps {
  attachment: Attachment;
  onClose: () => void;
  /** The screen's downloader, for "Download" and "Download instead". */
  downloader: AttachmentDownloader;
}

/** A PDF, or slides the service turned into one, page by page over the whole window. */
export function DocumentViewer(props: DocumentViewerProps) {
  return (
    <Suspense
      fallback={
        <div className="viewer-backdrop viewer-waiting">
          <Spinner />
        </div>
      }
    >
      <OpenDocumentViewer key={props.attachment.id} {...props} />
    </Suspense>
  );
}
