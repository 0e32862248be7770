import { CircleHelp } from 'lucide-react';
import { useSyncExternalStore } from 'react';
import { createPortal } from 'react-dom';
import { replayTour } from './tourReplay';
import { APP_TOUR } from './tours';

export const TOUR_SLOT_ID = 'mobile-tour-slot';

interface ReplayProps {
  tourId: string;
  label: string;
  className?: string;
}

function ReplayButton({ tourId, label, className = '' }: ReplayProps) {
  return (
    <button
      type="button"
      className={`icon-button tour-replay ${className}`.trim()}
      title={label}
      aria-label={label}
      onClick={() => replayTour(tourId)}
    >
      <CircleHelp size={18} aria-hidden />
    </button>
  );
}

/** The header's button for the app tour (hidden in the compact layout). */
export function AppTourButton() {
  return (
    <ReplayButton tourId={APP_TOUR.id} label="How to use this app" className="app-tour-replay" />
  );
}

// The header's slot is drawn in the same pass as the page, so pages learn of it afterwards.
let slotElement: HTMLElement | null = null;
const slotListeners = new Set<() => void>();

function setSlotElement(element: HTMLElement | null) {
  slotElement = element;
  for (const listener of slotListeners) listener();
}

function subscribeSlot(listener: () => void) {
  slotListeners.add(listener);
  return () => {
    slotListeners.delete(listener);
  };
}

/** The header's slot that pages fill with their own replay button in the compact layout. */
export function TourSlot() {
  return <div ref={setSlotElement} id={TOUR_SLOT_ID} className="mobile-tour-slot" />;
}

/** A page's replay button: in its own head, or in the header's slot in the compact layout. */
export function PageTourButton({ tourId }: { tourId: string }) {
  const slot = useSyncExternalStore(subscribeSlot, () => slotElement);
  const button = <ReplayButton tourId={tourId} label="How to use this page" />;
  if (!document.documentElement.classList.contains('layout-compact')) return button;
  return slot === null ? null : createPortal(button, slot);
}
