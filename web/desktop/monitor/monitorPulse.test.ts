import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PULSE_PERIOD_MS, RING_STEPS, startPulse } from './monitorPulse';

function setHidden(hidden: boolean) {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event('visibilitychange'));
}

describe('the pulse of the dot', () => {
  let dot: HTMLElement;
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    dot = document.createElement('span');
  });
  afterEach(() => {
    stop();
    setHidden(false);
    vi.useRealTimers();
  });

  it('writes the ring only when it changes, a few times a period', () => {
    const written: string[] = [];
    let shadow = '';
    Object.defineProperty(dot.style, 'boxShadow', {
      get: () => shadow,
      set: (value: string) => {
        shadow = value;
        written.push(value);
      },
    });
    stop = startPulse(dot);
    vi.advanceTimersByTime(2 * PULSE_PERIOD_MS - 1);
    // None at the start; then each period the ring at its sizes, and gone.
    expect(written).toHaveLength(1 + 2 * RING_STEPS);
    expect(new Set(written.slice(1, RING_STEPS)).size).toBe(RING_STEPS - 1);
    expect(written.filter((value) => value === 'none')).toHaveLength(3);
  });

  it('sets no timer while the page is hidden, and pulses again once shown', () => {
    stop = startPulse(dot);
    setHidden(true);
    expect(vi.getTimerCount()).toBe(0);
    setHidden(false);
    expect(vi.getTimerCount()).toBe(1);
  });
});
