import { Download, X, ZoomIn, ZoomOut } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import type { RefObject } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import type { useZoomPan } from './useZoomPan';

export const KEY_ZOOM = 1.25;

type Zoom = ReturnType<typeof useZoomPan>;

interface Props {
  fileName: string;
  /** The page counter once the page count is known: "Page 2 / 5". */
  counter: string | undefined;
  /** Undefined until the document is open. */
  zoom: Zoom | undefined;
  downloading: boolean;
  onDownload: () => void;
  onClose: () => void;
  closeButton: RefObject<HTMLButtonElement | null>;
}

/** The document viewer's bar: name, page counter, zoom, download and close. */
export function DocumentHeader(props: Props) {
  const { fileName, counter, zoom, downloading, onDownload, onClose, closeButton } = props;
  return (
    <div className="viewer-header">
      <span className="viewer-title" title={fileName}>
        {fileName}
      </span>
      {counter !== undefined && (
        <span className="viewer-counter-fixed" aria-live="polite">
          {counter}
        </span>
      )}
      {zoom && <ZoomButtons zoom={zoom} />}
      <button
        type="button"
        className="viewer-button"
        title="Download"
        aria-label={`Download ${fileName}`}
        disabled={downloading}
        onClick={onDownload}
      >
        {downloading ? <Spinner label="Downloading" /> : <Download size={18} aria-hidden />}
      </button>
      <button
        ref={closeButton}
        type="button"
        className="viewer-button"
        title="Close (Esc)"
        aria-label="Close viewer"
        onClick={onClose}
      >
        <X size={18} aria-hidden />
      </button>
    </div>
  );
}

function ZoomButtons({ zoom }: { zoom: Zoom }) {
  const percent = Math.round(zoom.view.scale * 100);
  return (
    <div className="viewer-zoom" role="group" aria-label="Zoom">
      <ZoomStepButton
        label="Zoom out"
        shortcut="−"
        Icon={ZoomOut}
        disabled={!zoom.isZoomed}
        onClick={() => zoom.zoomBy(1 / KEY_ZOOM)}
      />
      <button
        type="button"
        className="viewer-button"
        title="Fit to screen (0)"
        aria-label={`Zoom ${percent}%, fit to screen`}
        onClick={zoom.reset}
      >
        {zoom.isZoomed ? `${percent}%` : 'Fit'}
      </button>
      <ZoomStepButton
        label="Zoom in"
        shortcut="+"
        Icon={ZoomIn}
        disabled={!zoom.canZoomIn}
        onClick={() => zoom.zoomBy(KEY_ZOOM)}
      />
    </div>
  );
}

interface ZoomStepProps {
  label: string;
  shortcut: string;
  Icon: LucideIcon;
  disabled: boolean;
  onClick: () => void;
}

function ZoomStepButton({ label, shortcut, Icon, disabled, onClick }: ZoomStepProps) {
  return (
    <button
      type="button"
      className="viewer-button"
      title={`${label} (${shortcut})`}
      aria-label={label}
      disabled={disabled}
      onClick={onClick}
    >
      <Icon size={18} aria-hidden />
    </button>
  );
}
