import { ChevronLeft, ChevronRight, ImageOff, X, ZoomIn, ZoomOut } from 'lucide-react';
import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useEffectEvent, useRef, useState, type MouseEvent } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import { imageKey, stepIndex } from './imageKeys';
import { useFocusReturn } from './useFocusReturn';
import { useZoomPan } from './useZoomPan';
import './viewers.css';

export interface ViewerImage {
  id: string;
  src: string;
  alt: string;
  caption?: string;
}

interface Props {
  images: readonly ViewerImage[];
  index: number | undefined;
  onIndexChange: (index: number) => void;
  onClose: () => void;
}

const KEY_ZOOM = 1.5;
// A stage click closes only when the pointer stayed this close to where it went down.
const CLICK_SLOP_PX = 6;

type LoadState = 'loading' | 'ready' | 'error';

/** Photos one at a time over the whole window, with zoom, pan and swipe. */
export function ImageViewer({ images, index, onIndexChange, onClose }: Props) {
  const image = index !== undefined ? images[index] : undefined;
  return (
    <AnimatePresence>
      {image !== undefined && index !== undefined && (
        <OpenImageViewer
          key="image-viewer"
          images={images}
          index={index}
          onIndexChange={onIndexChange}
          onClose={onClose}
        />
      )}
    </AnimatePresence>
  );
}

function OpenImageViewer({ images, index, onIndexChange, onClose }: Props & { index: number }) {
  const image = images[index]!;
  const count = images.length;
  const go = (direction: 'next' | 'prev') => {
    const target = stepIndex(index, count, direction);
    if (target !== null) onIndexChange(target);
  };
  const zoom = useZoomPan(go);
  const closeButton = useFocusReturn<HTMLButtonElement>(true);
  const [load, setLoad] = useState<{ id: string; state: LoadState }>({
    id: image.id,
    state: 'loading',
  });
  const loadState = load.id === image.id ? load.state : 'loading';
  // Where the pointer went down, and whether on the bare stage. The click cannot tell: the
  // stage captures the pointer, so browsers aim the click at the stage wherever it began.
  const downAt = useRef<{ x: number; y: number; onStage: boolean } | null>(null);

  const { reset, zoomBy } = zoom;
  useEffect(reset, [image.id, reset]);

  const onKey = useEffectEvent((event: KeyboardEvent) => {
    const action = imageKey(event.key);
    if (action === null) return;
    event.preventDefault();
    if (action === 'close') onClose();
    else if (action === 'next' || action === 'prev') go(action);
    else zoomBy(action === 'zoomIn' ? KEY_ZOOM : 1 / KEY_ZOOM);
  });
  useEffect(() => {
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const onStageClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    const start = downAt.current;
    const still =
      start !== null &&
      start.onStage &&
      Math.hypot(event.clientX - start.x, event.clientY - start.y) < CLICK_SLOP_PX;
    if (still && !zoom.isZoomed) onClose();
  };

  const hasPrev = index > 0;
  const hasNext = index < count - 1;
  return (
    <motion.div
      className="viewer-backdrop"
      role="dialog"
      aria-modal="true"
      aria-label={`Photo ${index + 1} of ${count}`}
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: 0.18 }}
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
      onContextMenu={(event) => event.preventDefault()}
    >
      <div className="viewer-toolbar">
        <span className="viewer-counter">{count > 1 ? `${index + 1} / ${count}` : ''}</span>
        <button
          type="button"
          className="viewer-button"
          aria-label="Zoom out"
          title="Zoom out"
          disabled={!zoom.isZoomed}
          onClick={() => zoom.zoomBy(1 / KEY_ZOOM)}
        >
          <ZoomOut size={18} aria-hidden />
        </button>
        <button
          type="button"
          className="viewer-button"
          aria-label="Zoom in"
          title="Zoom in"
          disabled={!zoom.canZoomIn}
          onClick={() => zoom.zoomBy(KEY_ZOOM)}
        >
          <ZoomIn size={18} aria-hidden />
        </button>
        <button
          ref={closeButton}
          type="button"
          className="viewer-button"
          aria-label="Close"
          title="Close (Esc)"
          onClick={onClose}
        >
          <X size={18} aria-hidden />
        </button>
      </div>
      <div
        className="viewer-stage"
        {...zoom.handlers}
        onPointerDown={(event) => {
          downAt.current = {
            x: event.clientX,
            y: event.clientY,
            onStage: event.target === event.currentTarget,
          };
          zoom.handlers.onPointerDown(event);
        }}
        onClick={onStageClick}
      >
        {loadState === 'loading' && <Spinner />}
        {loadState === 'error' && (
          <div className="viewer-missing">
            <ImageOff size={40} aria-hidden />
            <p>Couldn’t load this photo</p>
          </div>
        )}
        <motion.img
          key={image.id}
          className="viewer-image"
          src={image.src}
          alt={image.alt}
          draggable={false}
          hidden={loadState === 'error'}
          onLoad={() => setLoad({ id: image.id, state: 'ready' })}
          onError={() => setLoad({ id: image.id, state: 'error' })}
          initial={{ opacity: 0, scale: 0.96 }}
          animate={{ opacity: 1, scale: zoom.view.scale, x: zoom.view.x, y: zoom.view.y }}
          transition={{
            type: 'spring',
            stiffness: 380,
            damping: 34,
            opacity: { duration: 0.15 },
          }}
        />
      </div>
      {hasPrev && (
        <button
          type="button"
          className="viewer-side viewer-side-prev"
          aria-label="Previous photo"
          title="Previous"
          onClick={() => go('prev')}
        >
          <ChevronLeft size={28} aria-hidden />
        </button>
      )}
      {hasNext && (
        <button
          type="button"
          className="viewer-side viewer-side-next"
          aria-label="Next photo"
          title="Next"
          onClick={() => go('next')}
        >
          <ChevronRight size={28} aria-hidden />
        </button>
      )}
      {image.caption && <p className="viewer-caption">{image.caption}</p>}
    </motion.div>
  );
}
