import { describe, expect, it, vi } from 'vitest';
import { TourRunner } from './tourRunner';

function runner(visible: boolean[]) {
  const shown = [...visible];
  const tour = new TourRunner(shown.length, (index) => shown[index]!);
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
