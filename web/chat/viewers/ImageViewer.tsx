import { ChevronLeft, ChevronRight } from 'lucide-react';
import { AnimatePresence, motion } from 'motion/react';
import { useEffect, useEffectEvent } from 'react';
import { ImageStage } from './ImageStage';
import { ImageToolbar } from './ImageToolbar';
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
      <ImageToolbar
        index={index}
        count={count}
        isZoomed={zoom.isZoomed}
        canZoomIn={zoom.canZoomIn}
        onZoomOut={() => zoomBy(1 / KEY_ZOOM)}
        onZoomIn={() => zoomBy(KEY_ZOOM)}
        onClose={onClose}
        closeButton={closeButton}
      />
      <ImageStage image={image} zoom={zoom} onClose={onClose} />
      {index > 0 && (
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
      {index < count - 1 && (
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
