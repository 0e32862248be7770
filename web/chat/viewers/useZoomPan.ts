import { useCallback, useRef, useState, type PointerEvent, type WheelEvent } from 'react';
import {
  NO_GESTURE,
  UNZOOMED,
  canZoomIn,
  doubleClick,
  isZoomed,
  pointerCancel,
  pointerDown,
  pointerMove,
  pointerUp,
  wheel,
  zoomBy,
  type Direction,
  type Gesture,
  type ZoomView,
} from './zoomModel';

const pointOf = (event: PointerEvent) => ({ x: event.clientX, y: event.clientY });

/** The zoom and pan of a viewer's stage, with the stage's pointer, wheel and double-click handlers. */
export function useZoomPan(navigate: (direction: Direction) => void) {
  const [view, setView] = useState<ZoomView>(UNZOOMED);
  // The view the handlers see at once, before React renders it.
  const viewRef = useRef(view);
  const gesture = useRef<Gesture>(NO_GESTURE);

  const show = useCallback((next: ZoomView) => {
    viewRef.current = next;
    setView(next);
  }, []);

  const handlers = {
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      event.currentTarget.setPointerCapture?.(event.pointerId);
      gesture.current = pointerDown(
        gesture.current,
        viewRef.current,
        event.pointerId,
        pointOf(event),
      );
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      const moved = pointerMove(gesture.current, viewRef.current, event.pointerId, pointOf(event));
      gesture.current = moved.gesture;
      if (moved.view !== viewRef.current) show(moved.view);
    },
    onPointerUp: (event: PointerEvent<HTMLElement>) => {
      const ended = pointerUp(gesture.current, viewRef.current, event.pointerId, pointOf(event));
      gesture.current = ended.gesture;
      if (ended.swipe) navigate(ended.swipe);
    },
    onPointerCancel: (event: PointerEvent<HTMLElement>) => {
      gesture.current = pointerCancel(gesture.current, event.pointerId);
    },
    onWheel: (event: WheelEvent<HTMLElement>) => show(wheel(viewRef.current, event.deltaY)),
    onDoubleClick: () => show(doubleClick(viewRef.current)),
  };

  return {
    view,
    isZoomed: isZoomed(view),
    canZoomIn: canZoomIn(view),
    zoomBy: useCallback((factor: number) => show(zoomBy(viewRef.current, factor)), [show]),
    reset: useCallback(() => show(UNZOOMED), [show]),
    handlers,
  };
}
