/** How far a viewer's stage is zoomed and panned: a scale and an offset in pixels. */
export interface ZoomView {
  scale: number;
  x: number;
  y: number;
}

export interface Point {
  x: number;
  y: number;
}

export type Direction = 'next' | 'prev';

export const MIN_SCALE = 1;
export const MAX_SCALE = 4;
export const DOUBLE_CLICK_SCALE = 2.5;
export const WHEEL_STEP = 1.15;
export const SWIPE_MIN_PX = 60;

export const UNZOOMED: ZoomView = { scale: 1, x: 0, y: 0 };

export const isZoomed = (view: ZoomView) => view.scale > MIN_SCALE;
export const canZoomIn = (view: ZoomView) => view.scale < MAX_SCALE;

/** A scale clamped to the limits; back at 1 the view is centred again. */
export function withScale(view: ZoomView, scale: number): ZoomView {
  const clamped = Math.min(MAX_SCALE, Math.max(MIN_SCALE, scale));
  return clamped === MIN_SCALE ? UNZOOMED : { ...view, scale: clamped };
}

export function zoomBy(view: ZoomView, factor: number): ZoomView {
  return withScale(view, view.scale * factor);
}

/** Scrolling up zooms in one step, scrolling down zooms out one step. */
export function wheel(view: ZoomView, deltaY: number): ZoomView {
  if (deltaY === 0) return view;
  return zoomBy(view, deltaY < 0 ? WHEEL_STEP : 1 / WHEEL_STEP);
}

export function doubleClick(view: ZoomView): ZoomView {
  return isZoomed(view) ? UNZOOMED : { scale: DOUBLE_CLICK_SCALE, x: 0, y: 0 };
}

/** The pointers on the stage and what they started: a pinch, or perhaps a swipe. */
export interface Gesture {
  pointers: ReadonlyMap<number, Point>;
  pinch: { distance: number; scale: number } | null;
  swipeStart: Point | null;
}

export const NO_GESTURE: Gesture = { pointers: new Map(), pinch: null, swipeStart: null };

function distance(a: Point, b: Point): number {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

export function pointerDown(gesture: Gesture, view: ZoomView, id: number, at: Point): Gesture {
  const pointers = new Map(gesture.pointers).set(id, at);
  if (pointers.size === 2) {
    const [a, b] = [...pointers.values()] as [Point, Point];
    // A pinch never ends in a swipe.
    return { pointers, pinch: { distance: distance(a, b), scale: view.scale }, swipeStart: null };
  }
  return { ...gesture, pointers, swipeStart: pointers.size === 1 ? at : gesture.swipeStart };
}

export function pointerMove(
  gesture: Gesture,
  view: ZoomView,
  id: number,
  at: Point,
): { gesture: Gesture; view: ZoomView } {
  const last = gesture.pointers.get(id);
  if (last === undefined) return { gesture, view };
  const pointers = new Map(gesture.pointers).set(id, at);
  const next = { ...gesture, pointers };
  if (pointers.size === 2 && gesture.pinch !== null) {
    const [a, b] = [...pointers.values()] as [Point, Point];
    if (gesture.pinch.distance === 0) return { gesture: next, view };
    const scale = (gesture.pinch.scale * distance(a, b)) / gesture.pinch.distance;
    return { gesture: next, view: withScale(view, scale) };
  }
  if (pointers.size === 1 && isZoomed(view)) {
    return {
      gesture: next,
      view: { ...view, x: view.x + at.x - last.x, y: view.y + at.y - last.y },
    };
  }
  return { gesture: next, view };
}

export function pointerUp(
  gesture: Gesture,
  view: ZoomView,
  id: number,
  at: Point,
): { gesture: Gesture; swipe: Direction | null } {
  if (!gesture.pointers.has(id)) return { gesture, swipe: null };
  const pointers = new Map(gesture.pointers);
  pointers.delete(id);
  const pinch = pointers.size < 2 ? null : gesture.pinch;
  if (pointers.size > 0) return { gesture: { ...gesture, pointers, pinch }, swipe: null };
  const start = gesture.swipeStart;
  const swipe = start !== null && !isZoomed(view) ? swipeDirection(start, at) : null;
  return { gesture: { pointers, pinch, swipeStart: null }, swipe };
}

export function pointerCancel(gesture: Gesture, id: number): Gesture {
  const pointers = new Map(gesture.pointers);
  pointers.delete(id);
  return { pointers, pinch: null, swipeStart: null };
}

/** Left asks for the next item, right for the previous; short or steep moves are no swipe. */
export function swipeDirection(from: Point, to: Point): Direction | null {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  if (Math.abs(dx) < SWIPE_MIN_PX || Math.abs(dx) <= Math.abs(dy)) return null;
  return dx < 0 ? 'next' : 'prev';
}
