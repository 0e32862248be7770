import { useCallback, useEffect, useRef } from 'react';
import { useSession } from '../session/sessionContext';
import type { User } from '../session/user';
import { completeTour } from './tourApi';
import { useReplayHandler } from './tourReplay';
import { APP_TOUR } from './tours';
import type { TourDefinition } from './tourTypes';
import { useTourRunner, type TourControls } from './useTourRunner';

export type TourKind = 'app' | 'page';

export function shouldStart(user: User, tourId: string, kind: TourKind): boolean {
  if (user.toursSeen.includes(tourId)) return false;
  // Page tours wait until the app tour has been through.
  return kind === 'app' || user.toursSeen.includes(APP_TOUR.id);
}

/**
 * A tour that starts by itself for a user who has not seen it, reports its completion to
 * the account and can be replayed by id.
 */
export function useTour(tour: TourDefinition, kind: TourKind): TourControls {
  const { user, setUser } = useSession();
  const latestUser = useRef(user);
  useEffect(() => {
    latestUser.current = user;
  });

  const complete = useCallback(() => {
    if (latestUser.current === null) return;
    completeTour(tour.id).then(
      (toursSeen) => setUser((current) => current && { ...current, toursSeen }),
      // Not recorded: the tour simply runs again next time.
      () => undefined,
    );
  }, [tour.id, setUser]);
  const controls = useTourRunner(tour.steps, complete);
  const { start } = controls;

  // Every new user record (sign-in, re-check, a finished tour) decides again.
  useEffect(() => {
    if (user !== null && shouldStart(user, tour.id, kind)) start();
  }, [user, tour.id, kind, start]);

  useReplayHandler(tour.id, start);
  return controls;
}
