import { describe, expect, it } from 'vitest';
import {
  NO_GESTURE,
  UNZOOMED,
  canZoomIn,
  doubleClick,
  pointerCancel,
  pointerDown,
  pointerMove,
  pointerUp,
  swipeDirection,
  wheel,
  zoomBy,
  type Gesture,
  type Point,
  type ZoomView,
} from './zoomModel';

const panned: ZoomView = { scale: 2, x: 30, y: -12 };

describe('zoom steps', () => {
  it.each<[string, ZoomView, (view: ZoomView) => ZoomView, ZoomView]>([
    ['zoomBy keeps the offset', panned, (v) => zoomBy(v, 1.5), { scale: 3, x: 30, y: -12 }],
    ['zoomBy stops at 4', panned, (v) => zoomBy(v, 10), { scale: 4, x: 30, y: -12 }],
    ['zoomBy back to 1 recentres', panned, (v) => zoomBy(v, 0.1), UNZOOMED],
    ['wheel up zooms in by 1.15', UNZOOMED, (v) => wheel(v, -100), { scale: 1.15, x: 0, y: 0 }],
    [
      'wheel down from 1.15 returns to 1 and recentres',
      { scale: 1.15, x: 40, y: 40 },
      (v) => wheel(v, 100),
      UNZOOMED,
    ],
    ['a sideways wheel does nothing', panned, (v) => wheel(v, 0), panned],
    ['double click zooms to 2.5, centred', UNZOOMED, doubleClick, { scale: 2.5, x: 0, y: 0 }],
    ['double click resets a zoomed view', panned, doubleClick, UNZOOMED],
  ])('%s', (_name, start, step, expected) => {
    const view = step(start);
    expect(view.scale).toBeCloseTo(expected.scale, 10);
    expect({ x: view.x, y: view.y }).toEqual({ x: expected.x, y: expected.y });
  });

  it('at 4 there is no zooming in', () => {
    const top = zoomBy(UNZOOMED, 4);
    expect(canZoomIn(top)).toBe(false);
    expect(zoomBy(top, 1.5)).toEqual(top);
  });
});

describe('swipes', () => {
  it.each<[string, Point, string | null]>([
    ['59 px to the left', { x: -59, y: 0 }, null],
    ['60 px to the left', { x: -60, y: 0 }, 'next'],
    ['60 px to the right', { x: 60, y: 10 }, 'prev'],
    ['steeper than it is wide', { x: -80, y: 80 }, null],
  ])('%s', (_name, by, expected) => {
    expect(swipeDirection({ x: 200, y: 200 }, { x: 200 + by.x, y: 200 + by.y })).toBe(expected);
  });
});

/** Runs pointer events through the model as a stage would. */
function drive(
  view: ZoomView,
  events: [kind: 'down' | 'move' | 'up' | 'cancel', id: number, x: number, y: number][],
) {
  let gesture: Gesture = NO_GESTURE;
  const swipes: string[] = [];
  for (const [kind, id, x, y] of events) {
    if (kind === 'down') gesture = pointerDown(gesture, view, id, { x, y });
    if (kind === 'move') ({ gesture, view } = pointerMove(gesture, view, id, { x, y }));
    if (kind === 'cancel') gesture = pointerCancel(gesture, id);
    if (kind === 'up') {
      const ended = pointerUp(gesture, view, id, { x, y });
      gesture = ended.gesture;
      if (ended.swipe) swipes.push(ended.swipe);
    }
  }
  return { view, swipes, gesture };
}

describe('pointer gestures', () => {
  it('a one-finger swipe left asks for the next item', () => {
    const { swipes } = drive(UNZOOMED, [
      ['down', 1, 300, 100],
      ['move', 1, 250, 100],
      ['up', 1, 230, 105],
    ]);
    expect(swipes).toEqual(['next']);
  });

  it('while zoomed, the same movement pans instead of swiping', () => {
    const { swipes, view } = drive(panned, [
      ['down', 1, 300, 100],
      ['move', 1, 250, 110],
      ['up', 1, 230, 110],
    ]);
    expect(swipes).toEqual([]);
    expect(view).toEqual({ scale: 2, x: -20, y: -2 });
  });

  it('a pinch scales by the change of distance and never ends in a swipe', () => {
    const { swipes, view } = drive(UNZOOMED, [
      ['down', 1, 100, 100],
      ['down', 2, 200, 100],
      ['move', 2, 300, 100],
      ['up', 2, 300, 100],
      ['up', 1, 0, 100],
    ]);
    expect(view.scale).toBe(2);
    expect(swipes).toEqual([]);
  });

  it('pinching in below 1 recentres', () => {
    const { view } = drive(panned, [
      ['down', 1, 100, 100],
      ['down', 2, 200, 100],
      ['move', 2, 110, 100],
    ]);
    expect(view).toEqual(UNZOOMED);
  });

  it('a cancelled pointer forgets the swipe', () => {
    const { swipes, gesture } = drive(UNZOOMED, [
      ['down', 1, 300, 100],
      ['cancel', 1, 0, 0],
      ['up', 1, 100, 100],
    ]);
    expect(swipes).toEqual([]);
    expect(gesture.pointers.size).toBe(0);
  });

  it('moves of a pointer the stage never saw go down change nothing', () => {
    const { view } = drive(panned, [['move', 7, 10, 10]]);
    expect(view).toEqual(panned);
  });
});
