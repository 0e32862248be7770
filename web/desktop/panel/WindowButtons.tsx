import type { ReactNode } from 'react';
import './windowButtons.css';

export interface WindowButtonsProps {
  expanded: boolean;
  onClose: () => void;
  onMinimize: () => void;
  onToggleExpanded: () => void;
}

const GLYPH_PROPS = {
  className: 'window-button-glyph',
  viewBox: '0 0 8 8',
  width: 8,
  height: 8,
  'aria-hidden': true,
} as const;

function CrossGlyph() {
  return (
    <svg {...GLYPH_PROPS}>
      <path d="M1.5 1.5 6.5 6.5 M6.5 1.5 1.5 6.5" />
    </svg>
  );
}

function DashGlyph() {
  return (
    <svg {...GLYPH_PROPS}>
      <path d="M1 4h6" />
    </svg>
  );
}

function ZoomGlyph({ expanded }: { expanded: boolean }) {
  // Outward triangles offer to grow the panel; inward ones to shrink it back.
  const triangles = expanded
    ? 'M3.6 3.6V0.8L0.8 3.6Z M4.4 4.4V7.2L7.2 4.4Z'
    : 'M1 1H5L1 5Z M7 7H3L7 3Z';
  return (
    <svg {...GLYPH_PROPS}>
      <path className="window-button-fill" d={triangles} />
    </svg>
  );
}

function WindowButton({
  kind,
  label,
  onClick,
  children,
}: {
  kind: 'close' | 'minimize' | 'zoom';
  label: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      className={`window-button window-button-${kind}`}
      aria-label={label}
      title={label}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/** The close, minimise and zoom discs at the left of the panel's title bar. */
export function WindowButtons({
  expanded,
  onClose,
  onMinimize,
  onToggleExpanded,
}: WindowButtonsProps) {
  return (
    <div className="window-buttons">
      <WindowButton kind="close" label="Close" onClick={onClose}>
        <CrossGlyph />
      </WindowButton>
      <WindowButton kind="minimize" label="Minimize to bubble" onClick={onMinimize}>
        <DashGlyph />
      </WindowButton>
      <WindowButton
        kind="zoom"
        label={expanded ? 'Compact view' : 'Expand'}
        onClick={onToggleExpanded}
      >
        <ZoomGlyph expanded={expanded} />
      </WindowButton>
    </div>
  );
}
