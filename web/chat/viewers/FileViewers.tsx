import type { AttachmentDownloader } from '../attachments/useAttachmentDownloader';
import type { Attachment } from '../types';
import { DocumentViewer } from './DocumentViewer';
import { ImageViewer, type ViewerImage } from './ImageViewer';

interface Props {
  images: readonly ViewerImage[];
  /** The picture shown, or undefined when the image viewer is closed. */
  imageIndex: number | undefined;
  onImageIndexChange: (index: number | undefined) => void;
  /** The document shown, if any. */
  document: Attachment | undefined;
  onDocumentClose: () => void;
  downloader: AttachmentDownloader;
}

/** A screen's two viewers: pictures and documents, with the screen's downloader. */
export function FileViewers({
  images,
  imageIndex,
  onImageIndexChange,
  document,
  onDocumentClose,
  downloader,
}: Props) {
  return (
    <>
      <ImageViewer
        images={images}
        index={imageIndex}
        onIndexChange={onImageIndexChange}
        onClose={() => onImageIndexChange(undefined)}
      />
      {document && (
        <DocumentViewer attachment={document} onClose={onDocumentClose} downloader={downloader} />
      )}
    </>
  );
}
