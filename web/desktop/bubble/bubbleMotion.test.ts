import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  breathScale,
  FRAME_MS,
  nextFrameMs,
  rippleLook,
  shineOffset,
  startBubbleMotion,
  SWEEP_FRAME_MS,
} from './bubbleMotion';

describe('the bubble effects at a moment', () => {
  it.each([
    // elapsed ms, period, scale, opacity
    [-1, 3200, 1, 0],
    [0, 3200, 1, 0.55],
    [3200, 3200, 1, 0.55],
    [1600, 3200, 1.66, 0.07],
    [3199, 3200, 1.75, 0],
    [900, 1800, 1.66, 0.07],
  ])('a ripple %d ms in (period %d) stands at scale %d, opacity %d', (at, period, scale, alpha) => {
    const look = rippleLook(at, period);
    expect(look.scale).toBeCloseTo(scale, 1);
    expect(look.opacity).toBeCloseTo(alpha, 1);
  });

  it.each([
    [0, 1],
    [850, 1.0225],
    [1700, 1.045],
    [2550, 1.0225],
    [3400, 1],
  ])('breathes at %d ms to scale %d', (at, scale) => {
    expect(breathScale(at)).toBeCloseTo(scale, 3);
  });

  it.each([
    [0, -42],
    [4200, -42],
    [4650, 18],
    [5100, 78],
    [5999, 78],
    [6000, -42],
  ])('holds the shine at %d ms %d px from its place', (at, offset) => {
    expect(shineOffset(at)).toBeCloseTo(offset, 5);
  });

  it('draws fast only around the shine crossing', () => {
    expect(nextFrameMs(0)).toBe(FRAME_MS);
    expect(nextFrameMs(4000)).toBe(FRAME_MS);
    expect(nextFrameMs(4150)).toBe(SWEEP_FRAME_MS);
    expect(nextFrameMs(5000)).toBe(SWEEP_FRAME_MS);
    expect(nextFrameMs(5200)).toBe(FRAME_MS);
  });
});

describe('the bubble effects over time', () => {
  let visibility: DocumentVisibilityState;
  beforeEach(() => {
    vi.useFakeTimers();
    visibility = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  function targets() {
    const element = () => document.createElement('span');
    return {
      ripples: [element(), element()] as [HTMLElement, HTMLElement],
      breath: element(),
      shine: element(),
      rippleMs: () => 3200,
    };
  }

  function setVisibility(state: DocumentVisibilityState) {
    visibility = state;
    document.dispatchEvent(new Event('visibilitychange'));
  }

  it('steps ten times a second and thirty while the shine crosses', () => {
    const drawn = targets();
    const setProperty = vi.spyOn(drawn.shine.style, 'setProperty');
    const motion = startBubbleMotion(drawn);
    vi.advanceTimersByTime(4000);
    const calm = setProperty.mock.calls.length;
    expect(calm).toBeGreaterThanOrEqual(39);
    expect(calm).toBeLessThanOrEqual(42);
    vi.advanceTimersByTime(1000);
    expect(setProperty.mock.calls.length - calm).toBeGreaterThan(25);
    expect(drawn.ripples[1].style.opacity).not.toBe('');
    motion.stop();
  });

  it('stops drawing while hidden or held, and draws again at once when both end', () => {
    const drawn = targets();
    const setProperty = vi.spyOn(drawn.shine.style, 'setProperty');
    const motion = startBubbleMotion(drawn);
    motion.setAllowed(false);
    const held = setProperty.mock.calls.length;
    vi.advanceTimersByTime(10_000);
    expect(setProperty.mock.calls.length).toBe(held);
    expect(vi.getTimerCount()).toBe(0);

    setVisibility('hidden');
    motion.setAllowed(true);
    vi.advanceTimersByTime(10_000);
    expect(setProperty.mock.calls.length).toBe(held);

    setVisibility('visible');
    expect(setProperty.mock.calls.length).toBe(held + 1);
    vi.advanceTimersByTime(FRAME_MS);
    expect(setProperty.mock.calls.length).toBe(held + 2);

    motion.stop();
    setVisibility('visible');
    vi.advanceTimersByTime(10_000);
    expect(setProperty.mock.calls.length).toBe(held + 2);
  });
});
