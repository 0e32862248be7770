import { TourOverlay } from './TourOverlay';
import { APP_TOUR } from './tours';
import type { TourDefinition } from './tourTypes';
import { useTour } from './useTour';

/** The app tour, always mounted in the layout. */
export function ModuleTour() {
  return <TourOverlay tour={useTour(APP_TOUR, 'app')} />;
}

/** A page's own tour; it waits until the app tour has been through. */
export function PageTour({ tour }: { tour: TourDefinition }) {
  return <TourOverlay tour={useTour(tour, 'page')} />;
}
