import { useId, useRef } from 'react';
import { createPortal } from 'react-dom';
import { useCardPlacement } from './useCardPlacement';
import { useFocusInside } from './useFocusInside';
import type { TourControls } from './useTourRunner';
import './tours.css';

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

function boxStyle({ left, top, width, height }: Box) {
  return { left, top, width, height };
}

/** The dimmed page with the lit cut-out around the step's target, and the step's card. */
export function TourOverlay({ tour }: { tour: TourControls }) {
  const card = useRef<HTMLDivElement>(null);
  const primary = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const layout = useCardPlacement(tour.step, card);
  const { step } = tour;
  const shown = step !== undefined && layout !== null;
  useFocusInside(card, primary, shown, tour.index, tour.skip);

  if (step === undefined || layout === null) return null;
  const { frame, frameRadius, highlight, card: position } = layout;
  const last = tour.index === tour.count - 1;
  return createPortal(
    <div className="tour-layer" style={{ ...boxStyle(frame), borderRadius: frameRadius }}>
      {highlight === null ? (
        <div className="tour-dim" />
      ) : (
        <div className="tour-highlight" style={boxStyle(highlight)} />
      )}
      <div
        ref={card}
        className="tour-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        style={position}
      >
        <p className="tour-count">{`Step ${tour.index + 1} of ${tour.count}`}</p>
        <h2 id={titleId} className="tour-title">
          {step.title}
        </h2>
        <p className="tour-text">{step.content}</p>
        <div className="tour-buttons">
          <button type="button" className="tour-skip" onClick={tour.skip}>
            Skip tour
          </button>
          {tour.index > 0 && (
            <button type="button" className="btn btn-secondary" onClick={tour.previous}>
              Back
            </button>
          )}
          <button ref={primary} type="button" className="btn btn-primary" onClick={tour.next}>
            {last ? 'Finish' : 'Next'}
          </button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
