import { ImageOff } from 'lucide-react';
import { motion } from 'motion/react';
import { useRef, useState, type MouseEvent } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import type { ViewerImage } from './ImageViewer';
import type { useZoomPan } from './useZoomPan';

// A stage click closes only when the pointer stayed this close to where it went down.
const CLICK_SLOP_PX = 6;

type LoadState = 'loading' | 'ready' | 'error';

interface Props {
  image: ViewerImage;
  zoom: ReturnType<typeof useZoomPan>;
  onClose: () => void;
}

/** The photo, zoomed and panned, with its loading and failure states; a still click closes. */
export function ImageStage({ image, zoom, onClose }: Props) {
  const [load, setLoad] = useState<{ id: string; state: LoadState }>({
    id: image.id,
    state: 'loading',
  });
  const loadState = load.id === image.id ? load.state : 'loading';
  // Where the pointer went down, and whether on the bare stage. The click cannot tell: the
  // stage captures the pointer, so browsers aim the click at the stage wherever it began.
  const downAt = useRef<{ x: number; y: number; onStage: boolean } | null>(null);

  const onStageClick = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    const start = downAt.current;
    const still =
      start !== null &&
      start.onStage &&
      Math.hypot(event.clientX - start.x, event.clientY - start.y) < CLICK_SLOP_PX;
    if (still && !zoom.isZoomed) onClose();
  };

  return (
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
  );
}
