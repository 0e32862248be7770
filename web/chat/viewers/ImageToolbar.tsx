import { X, ZoomIn, ZoomOut } from 'lucide-react';
import type { RefObject } from 'react';

interface Props {
  index: number;
  count: number;
  isZoomed: boolean;
  canZoomIn: boolean;
  onZoomOut: () => void;
  onZoomIn: () => void;
  onClose: () => void;
  closeButton: RefObject<HTMLButtonElement | null>;
}

/** The counter, the zoom buttons and the close button above the photo. */
export function ImageToolbar({ index, count, isZoomed, canZoomIn, closeButton, ...on }: Props) {
  return (
    <div className="viewer-toolbar">
      <span className="viewer-counter">{count > 1 ? `${index + 1} / ${count}` : ''}</span>
      {[
        { label: 'Zoom out', Icon: ZoomOut, disabled: !isZoomed, onClick: on.onZoomOut },
        { label: 'Zoom in', Icon: ZoomIn, disabled: !canZoomIn, onClick: on.onZoomIn },
      ].map(({ label, Icon, disabled, onClick }) => (
        <button
          key={label}
          type="button"
          className="viewer-button"
          aria-label={label}
          title={label}
          disabled={disabled}
          onClick={onClick}
        >
          <Icon size={18} aria-hidden />
        </button>
      ))}
      <button
        ref={closeButton}
        type="button"
        className="viewer-button"
        aria-label="Close"
        title="Close (Esc)"
        onClick={on.onClose}
      >
        <X size={18} aria-hidden />
      </button>
    </div>
  );
}
