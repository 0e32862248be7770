import { useEffect, useState, useSyncExternalStore } from 'react';
import { stepStatus } from './tourTarget';
import { TourRunner } from './tourRunner';
import type { TourStep } from './tourTypes';

export interface TourControls {
  active: boolean;
  index: number;
  /** The step shown; none while inactive. */
  step: TourStep | undefined;
  count: number;
  start: () => void;
  next: () => void;
  previous: () => void;
  skip: () => void;
}

/** How long a step waits for its target to be drawn (a page still loading) before it is passed over. */
export const TARGET_WAIT_MS = 4000;

/** A runner over the page's own elements; a resize tests the current step again. */
export function useTourRunner(steps: readonly TourStep[], onComplete: () => void): TourControls {
  const [runner] = useState(
    () => new TourRunner(steps.length, (index) => stepStatus(steps[index]!)),
  );
  const state = useSyncExternalStore(runner.subscribe, runner.getState);
  useEffect(() => runner.onComplete(onComplete), [runner, onComplete]);

  useEffect(() => {
    if (!state.active) return;
    window.addEventListener('resize', runner.recheck);
    return () => window.removeEventListener('resize', runner.recheck);
  }, [runner, state.active]);

  useEffect(() => {
    if (!state.active || stepStatus(steps[state.index]!) === 'shown') return;
    const timer = setTimeout(() => runner.giveUp(state.index), TARGET_WAIT_MS);
    return () => clearTimeout(timer);
  }, [runner, steps, state.active, state.index]);

  return {
    active: state.active,
    index: state.index,
    step: state.active ? steps[state.index] : undefined,
    count: steps.length,
    start: runner.start,
    next: runner.next,
    previous: runner.previous,
    skip: runner.skip,
  };
}
