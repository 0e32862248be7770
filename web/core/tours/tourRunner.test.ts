import { describe, expect, it, vi } from 'vitest';
import { TourRunner, type StepStatus } from './tourRunner';

/** `true` and `false` stand for a shown and a hidden target. */
function runner(visible: (boolean | StepStatus)[]) {
  const shown = [...visible];
  const status = (value: boolean | StepStatus): StepStatus =>
    value === true ? 'shown' : value === false ? 'hidden' : value;
  const tour = new TourRunner(shown.length, (index) => status(shown[index]!));
  const completed = vi.fn();
  tour.onComplete(completed);
  return { tour, shown, completed, state: () => tour.getState() };
}

describe('TourRunner', () => {
  it('walks forward and back and completes after the last step', () => {
    const { tour, completed, state } = runner([true, true, true]);
    tour.start();
    tour.next();
    tour.next();
    tour.previous();
    expect(state()).toEqual({ active: true, index: 1 });
    tour.next();
    tour.next();
    expect(state().active).toBe(false);
    expect(completed).toHaveBeenCalledTimes(1);
  });

  it('does not go back before the first step', () => {
    const { tour, state } = runner([true, true]);
    tour.start();
    tour.previous();
    expect(state()).toEqual({ active: true, index: 0 });
  });

  it('completes on skip', () => {
    const { tour, completed, state } = runner([true, true]);
    tour.start();
    tour.skip();
    expect(state().active).toBe(false);
    expect(completed).toHaveBeenCalledTimes(1);
  });

  it('completes at once when no step can be shown', () => {
    const { tour, completed, state } = runner([false, false, false]);
    tour.start();
    expect(state().active).toBe(false);
    expect(completed).toHaveBeenCalledTimes(1);
  });

  it('passes over hidden steps in both directions', () => {
    const { tour, state } = runner([true, false, true]);
    tour.start();
    tour.next();
    expect(state().index).toBe(2);
    tour.previous();
    expect(state().index).toBe(0);
  });

  it('moves to the next visible step when the current target vanishes', () => {
    const { tour, shown, completed, state } = runner([true, true, true]);
    tour.start();
    shown[0] = false;
    tour.recheck();
    expect(state()).toEqual({ active: true, index: 1 });
    shown[1] = false;
    shown[2] = false;
    tour.recheck();
    expect(state().active).toBe(false);
    expect(completed).toHaveBeenCalledTimes(1);
  });

  it('waits on a step whose target is not drawn yet until it appears or the wait is given up', () => {
    const { tour, shown, completed, state } = runner(['missing', 'missing', true]);
    tour.start();
    expect(state()).toEqual({ active: true, index: 0 });
    tour.recheck();
    expect(state()).toEqual({ active: true, index: 0 });
    // Drawn in time: giving up on it later changes nothing.
    shown[0] = true;
    tour.giveUp(0);
    expect(state()).toEqual({ active: true, index: 0 });
    tour.next();
    // A stale give-up for another step is ignored.
    tour.giveUp(0);
    expect(state()).toEqual({ active: true, index: 1 });
    tour.giveUp(1);
    expect(state()).toEqual({ active: true, index: 2 });
    tour.previous();
    expect(state()).toEqual({ active: true, index: 0 });
    expect(completed).not.toHaveBeenCalled();
  });

  it('starts again at the first step and runs again after completing', () => {
    const { tour, completed, state } = runner([true, true]);
    tour.start();
    tour.next();
    tour.start();
    expect(state()).toEqual({ active: true, index: 0 });
    tour.skip();
    tour.start();
    tour.next();
    tour.next();
    expect(completed).toHaveBeenCalledTimes(2);
  });

  it('ignores the buttons while inactive', () => {
    const { tour, completed, state } = runner([true]);
    tour.next();
    tour.skip();
    tour.recheck();
    expect(state().active).toBe(false);
    expect(completed).not.toHaveBeenCalled();
  });
});
