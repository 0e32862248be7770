import { useEffect, useState } from 'react';
import { chatApi } from '../chatApi';
import { previewErrorText } from './documentPages';
import { openPdf, type PdfDocument } from './pdfRenderer';

export interface PdfLoad {
  document: PdfDocument | null;
  /** 0 to 1 while the bytes arrive. */
  fraction: number;
  error: string | null;
}

/**
 * Fetches an attachment's preview and opens it. A viewer that closes first destroys the
 * half-opened document and takes nothing more from it.
 */
export function usePdfDocument(attachmentId: string): PdfLoad {
  const [load, setLoad] = useState<PdfLoad>({ document: null, fraction: 0, error: null });

  useEffect(() => {
    let open = true;
    let release: (() => Promise<void>) | undefined;
    const fail = (failure: unknown) => {
      if (open) setLoad((current) => ({ ...current, error: previewErrorText(failure) }));
    };
    chatApi.attachments
      .preview(attachmentId, (fraction) => {
        if (open) setLoad((current) => ({ ...current, fraction }));
      })
      .then((bytes) => {
        if (!open) return;
        const opening = openPdf(bytes);
        release = opening.destroy;
        return opening.opened.then((document) => {
          if (open) setLoad({ document, fraction: 1, error: null });
        });
      })
      .catch(fail);
    return () => {
      open = false;
      release?.().catch((failure: unknown) =>
        console.error('Closing the document failed', failure),
      );
    };
  }, [attachmentId]);

  return load;
}
