import {
  GlobalWorkerOptions,
  RenderingCancelledException,
  getDocument,
  type PDFDocumentProxy,
} from 'pdfjs-dist';
// The worker is built as an asset of its own and served with the pages.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';
import type { Size } from './pageCanvas';

GlobalWorkerOptions.workerSrc = workerUrl;

/** A drawing under way; `cancel` stops it and its `done` then rejects as cancelled. */
export interface PageDrawing {
  done: Promise<void>;
  cancel: () => void;
}

export interface PdfPage {
  /** The page's natural size at scale 1. */
  size: Size;
  /** Draws the page at `scale` with `ratio` canvas pixels per display pixel. */
  draw: (canvas: HTMLCanvasElement, scale: number, ratio: number) => PageDrawing;
}

export interface PdfDocument {
  pageCount: number;
  page: (number: number) => Promise<PdfPage>;
  destroy: () => Promise<void>;
}

export interface OpeningDocument {
  opened: Promise<PdfDocument>;
  /** Stops the opening, or releases the document if it opened meanwhile. */
  destroy: () => Promise<void>;
}

function wrap(document: PDFDocumentProxy): PdfDocument {
  return {
    pageCount: document.numPages,
    page: async (number) => {
      const page = await document.getPage(number);
      const natural = page.getViewport({ scale: 1 });
      return {
        size: { width: natural.width, height: natural.height },
        draw: (canvas, scale, ratio) => {
          const task = page.render({
            canvas,
            viewport: page.getViewport({ scale }),
            ...(ratio === 1 ? {} : { transform: [ratio, 0, 0, ratio, 0, 0] }),
          });
          return { done: task.promise, cancel: () => task.cancel() };
        },
      };
    },
    destroy: () => document.destroy(),
  };
}

/** Opens a PDF from its bytes. Nothing is evaluated and no WebAssembly decoder is used. */
export function openPdf(bytes: ArrayBuffer): OpeningDocument {
  const task = getDocument({
    data: new Uint8Array(bytes),
    useWasm: false,
    isEvalSupported: false,
  });
  return { opened: task.promise.then(wrap), destroy: () => task.destroy() };
}

export function isCancelledDrawing(failure: unknown): boolean {
  return failure instanceof RenderingCancelledException;
}
