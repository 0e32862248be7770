import { useRef, type MouseEvent, type PointerEvent } from 'react';
import { PRIMARY_BUTTON, PRIMARY_BUTTON_MASK } from './pointerButtons';

/** A press that travels this far (screen px) is a window drag, not a click. */
export const DRAG_THRESHOLD_PX = 4;

export interface ClickOrDragActions {
  activate: () => void;
  dragStart: () => void;
}

interface Press {
  screenX: number;
  screenY: number;
  dragging: boolean;
}

/**
 * Tells a click from a drag on the bubble button. Pointer clicks are decided here on release;
 * the native click event only activates when it comes from the keyboard.
 */
export function useClickOrDrag(actions: ClickOrDragActions) {
  const press = useRef<Press | null>(null);

  return {
    onPointerDown(event: PointerEvent<HTMLElement>) {
      if (event.button !== PRIMARY_BUTTON) return;
      press.current = { screenX: event.screenX, screenY: event.screenY, dragging: false };
    },
    onPointerMove(event: PointerEvent<HTMLElement>) {
      const noted = press.current;
      if (!noted || noted.dragging || (event.buttons & PRIMARY_BUTTON_MASK) === 0) return;
      const distance = Math.hypot(event.screenX - noted.screenX, event.screenY - noted.screenY);
      if (distance < DRAG_THRESHOLD_PX) return;
      noted.dragging = true;
      actions.dragStart();
    },
    onPointerUp() {
      const noted = press.current;
      press.current = null;
      if (noted && !noted.dragging) actions.activate();
    },
    onPointerCancel() {
      press.current = null;
    },
    onClick(event: MouseEvent<HTMLElement>) {
      // Enter and Space produce a click without pointer detail.
      if (event.detail === 0) actions.activate();
    },
    onContextMenu(event: MouseEvent<HTMLElement>) {
      event.preventDefault();
    },
  };
}
