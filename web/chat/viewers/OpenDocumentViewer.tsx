import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useEffect, useEffectEvent, useRef, useState } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import { DocumentHeader, KEY_ZOOM } from './DocumentHeader';
import type { DocumentViewerProps } from './DocumentViewer';
import { clampPage, documentKey, movePage, pageWord, type PageMove } from './documentPages';
import { useFocusReturn } from './useFocusReturn';
import { usePageDrawing } from './usePageDrawing';
import { usePdfDocument } from './usePdfDocument';
import { useSettledValue } from './useSettledValue';
import { useStageSize } from './useStageSize';
import { useZoomPan } from './useZoomPan';

// The canvas is redrawn sharper only once the zoom has stayed put this long.
const REDRAW_PAUSE_MS = 150;

function loadingText(fraction: number, word: 'Page' | 'Slide'): string {
  if (fraction > 0 && fraction < 1) return `Loading… ${Math.round(fraction * 100)}%`;
  return word === 'Slide' ? 'Preparing slides… the first time can take a few seconds.' : 'Loading…';
}

export function OpenDocumentViewer({ attachment, onClose, downloader }: DocumentViewerProps) {
  const { document, fraction, error } = usePdfDocument(attachment.id);
  const onDownload = () => void downloader.download(attachment);
  const word = pageWord(attachment.mimeType);
  const count = document?.pageCount;
  const [page, setPage] = useState(1);
  const stageRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const stage = useStageSize(stageRef);
  const closeButton = useFocusReturn<HTMLButtonElement>(true);

  const go = (move: PageMove) => setPage((current) => movePage(current, count, move));
  const zoom = useZoomPan(go);
  const renderZoom = useSettledValue(zoom.view.scale, REDRAW_PAUSE_MS);
  usePageDrawing(canvasRef, document, clampPage(page, count), stage, renderZoom);

  const { reset } = zoom;
  useEffect(reset, [page, reset]);

  const onKey = useEffectEvent((event: KeyboardEvent) => {
    const key = documentKey(event.key);
    if (key === null) return;
    if (key.preventDefault) event.preventDefault();
    const { action } = key;
    if (action === 'close') onClose();
    else if (action === 'zoomIn') zoom.zoomBy(KEY_ZOOM);
    else if (action === 'zoomOut') zoom.zoomBy(1 / KEY_ZOOM);
    else if (action === 'fit') zoom.reset();
    else go(action);
  });
  useEffect(() => {
    window.document.addEventListener('keydown', onKey);
    return () => window.document.removeEventListener('keydown', onKey);
  }, []);

  const shown = clampPage(page, count);
  return (
    <div
      className="viewer-backdrop"
      role="dialog"
      aria-modal="true"
      aria-label={`${attachment.fileName} viewer`}
    >
      <DocumentHeader
        fileName={attachment.fileName}
        counter={count !== undefined ? `${word} ${shown} / ${count}` : undefined}
        zoom={document ? zoom : undefined}
        downloading={downloader.progress.has(attachment.id)}
        onDownload={onDownload}
        onClose={onClose}
        closeButton={closeButton}
      />
      <div ref={stageRef} className="viewer-stage" {...(document ? zoom.handlers : {})}>
        {error !== null ? (
          <div className="viewer-message">
            <p>{error}</p>
            <button type="button" className="viewer-button" onClick={onDownload}>
              Download instead
            </button>
          </div>
        ) : document ? (
          <canvas
            ref={canvasRef}
            className="viewer-canvas"
            aria-label={`${word} ${shown} of ${count}`}
            style={{
              transform: `translate(${zoom.view.x}px, ${zoom.view.y}px) scale(${zoom.view.scale})`,
            }}
          />
        ) : (
          <div className="viewer-message" role="status">
            <Spinner />
            <p>{loadingText(fraction, word)}</p>
          </div>
        )}
      </div>
      {count !== undefined && count > 1 && (
        <PageButtons word={word} shown={shown} count={count} onMove={go} />
      )}
    </div>
  );
}

interface PageButtonsProps {
  word: 'Page' | 'Slide';
  shown: number;
  count: number;
  onMove: (move: 'prev' | 'next') => void;
}

/** The previous and next buttons beside a document of more than one page. */
function PageButtons({ word, shown, count, onMove }: PageButtonsProps) {
  const lower = word.toLowerCase();
  return (
    <>
      <button
        type="button"
        className="viewer-side viewer-side-prev"
        aria-label={`Previous ${lower}`}
        disabled={shown <= 1}
        onClick={() => onMove('prev')}
      >
        <ChevronLeft size={28} aria-hidden />
      </button>
      <button
        type="button"
        className="viewer-side viewer-side-next"
        aria-label={`Next ${lower}`}
        disabled={shown >= count}
        onClick={() => onMove('next')}
      >
        <ChevronRight size={28} aria-hidden />
      </button>
    </>
  );
}
