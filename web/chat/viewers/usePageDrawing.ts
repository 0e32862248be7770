import { useEffect, type RefObject } from 'react';
import { canvasSizes, fitScale, renderRatio, type Size } from './pageCanvas';
import { isCancelledDrawing, type PdfDocument } from './pdfRenderer';

/**
 * Draws one page to fit the stage, sharp for the screen and the settled zoom. A drawing
 * still running when any input changes is cancelled.
 */
export function usePageDrawing(
  canvasRef: RefObject<HTMLCanvasElement | null>,
  document: PdfDocument | null,
  pageNumber: number,
  stage: Size | null,
  renderZoom: number,
) {
  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas || !document || !stage || stage.width <= 0 || stage.height <= 0) return;
    let cancel: (() => void) | undefined;
    let current = true;
    document
      .page(pageNumber)
      .then((page) => {
        if (!current) return;
        const scale = fitScale(stage, page.size);
        const viewport = { width: page.size.width * scale, height: page.size.height * scale };
        const ratio = renderRatio(viewport, window.devicePixelRatio, renderZoom);
        const { pixels, display } = canvasSizes(viewport, ratio);
        canvas.width = pixels.width;
        canvas.height = pixels.height;
        canvas.style.width = `${display.width}px`;
        canvas.style.height = `${display.height}px`;
        const drawing = page.draw(canvas, scale, ratio);
        cancel = drawing.cancel;
        return drawing.done;
      })
      .catch((failure: unknown) => {
        if (!isCancelledDrawing(failure)) console.error('PDF page render failed', failure);
      });
    return () => {
      current = false;
      cancel?.();
    };
  }, [canvasRef, document, pageNumber, stage, renderZoom]);
}
