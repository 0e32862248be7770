import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  breathScale,
  bubblePicture,
  nextStepMs,
  pictureMoved,
  rippleLook,
  shineOffset,
  startBubbleMotion,
  type BubblePicture,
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
});

describe('the steps the effects are drawn in', () => {
  const RING_PX = 30;

  /** How far each effect moved between two pictures: ring edges in px, breathing edge in px. */
  function moves(from: BubblePicture, to: BubblePicture) {
    return {
      ringPx: from.ripples.map(
        (ring, index) => Math.abs(to.ripples[index]!.scale - ring.scale) * RING_PX,
      ),
      fade: from.ripples.map((ring, index) => Math.abs(to.ripples[index]!.opacity - ring.opacity)),
      breathPx: Math.abs(to.breath - from.breath) * RING_PX,
      shinePx: Math.abs(to.shine - from.shine),
    };
  }

  /** The moments of the steps drawn from `from` for `spanMs`. */
  function steps(from: number, spanMs: number, rippleMs: number): number[] {
    const moments = [from];
    while (moments.at(-1)! < from + spanMs) {
      const at = moments.at(-1)!;
      moments.push(at + nextStepMs(at, rippleMs));
    }
    return moments;
  }

  it.each([3200, 1800])(
    'never lets a step move further than a person would notice (period %d)',
    (period) => {
      const moments = steps(0, 12_000, period);
      for (let index = 1; index < moments.length; index++) {
        const before = bubblePicture(moments[index - 1]!, period);
        const after = bubblePicture(moments[index]!, period);
        const moved = moves(before, after);
        before.ripples.forEach((ring, ringIndex) => {
          // A ring only grows stronger when it starts again at the button: a new ring, not a move.
          if (after.ripples[ringIndex]!.opacity > ring.opacity) return;
          // Edges count in proportion to the ring's strength.
          const strength = Math.max(ring.opacity, after.ripples[ringIndex]!.opacity) / 0.55;
          expect(moved.ringPx[ringIndex]! * strength).toBeLessThan(2.5);
          expect(moved.fade[ringIndex]).toBeLessThan(0.1);
        });
        expect(moved.breathPx).toBeLessThan(0.4);
        // 4 px, and at most the 10 ms the next step is looked for in more (1.3 px). The band
        // goes back to wait outside the circle, where nobody sees it jump.
        if (after.shine >= before.shine) expect(moved.shinePx).toBeLessThan(5.4);
      }
    },
  );

  it('draws far fewer steps than ten a second while the shine waits, and thirty while it crosses', () => {
    // 0–4150 ms: the shine waits; 4200–5100 ms: it crosses.
    expect(steps(0, 4000, 3200).length).toBeLessThan(25);
    expect(steps(4200, 900, 3200).length).toBeGreaterThan(25);
  });

  it('draws nothing new until some effect has moved by a step', () => {
    const at = 1000;
    const wait = nextStepMs(at, 3200);
    expect(pictureMoved(bubblePicture(at, 3200), bubblePicture(at + wait - 10, 3200))).toBe(false);
    expect(pictureMoved(bubblePicture(at, 3200), bubblePicture(at + wait, 3200))).toBe(true);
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

  it('draws each step once and writes only what changed', () => {
    const drawn = targets();
    const shineWrites = vi.spyOn(drawn.shine.style, 'setProperty');
    const motion = startBubbleMotion(drawn);
    vi.advanceTimersByTime(4000);
    // The shine waits in its place: written once.
    expect(shineWrites).toHaveBeenCalledTimes(1);
    expect(drawn.ripples[1].style.opacity).not.toBe('');
    vi.advanceTimersByTime(1000);
    expect(shineWrites.mock.calls.length).toBeGreaterThan(25);
    motion.stop();
  });

  it('stops drawing while hidden or held, and draws again at once when both end', () => {
    const drawn = targets();
    const motion = startBubbleMotion(drawn);
    expect(vi.getTimerCount()).toBe(1);
    motion.setAllowed(false);
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(10_000);
    expect(vi.getTimerCount()).toBe(0);

    setVisibility('hidden');
    motion.setAllowed(true);
    expect(vi.getTimerCount()).toBe(0);

    // Drawn at once: the next step is already planned.
    drawn.ripples[0].style.opacity = '';
    setVisibility('visible');
    expect(drawn.ripples[0].style.opacity).not.toBe('');
    expect(vi.getTimerCount()).toBe(1);

    motion.stop();
    setVisibility('visible');
    expect(vi.getTimerCount()).toBe(0);
  });
});
