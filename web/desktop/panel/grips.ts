import type { GripEdges, PanelSize } from './resizePump';

export const GRIP_NAMES = ['n', 's', 'e', 'w', 'nw', 'ne', 'sw', 'se'] as const;
export type GripName = (typeof GRIP_NAMES)[number];

export function gripEdges(grip: GripName): GripEdges {
  return { fromLeft: grip.includes('w'), fromTop: grip.includes('n') };
}

/** Where a grip drag began: the pointer on screen and in the window, and the window size. */
export interface GripPress {
  screenX: number;
  screenY: number;
  clientX: number;
  clientY: number;
  size: PanelSize;
}

// Far edges (right, bottom) move from the start size, near edges (left, top) from `near`.
function resized(
  grip: GripName,
  start: PanelSize,
  near: PanelSize,
  dx: number,
  dy: number,
): PanelSize {
  let width = start.width;
  if (grip.includes('e')) width = start.width + dx;
  else if (grip.includes('w')) width = near.width - dx;
  let height = start.height;
  if (grip.includes('s')) height = start.height + dy;
  else if (grip.includes('n')) height = near.height - dy;
  return { width, height };
}

/**
 * The window size a grip asks for while the pointer moves, at (clientX, clientY) in the
 * window as it is now, `current` in size. While the window moves under the pointer, WebKit
 * reports some moves against where the window was, so screen coordinates run away. A right
 * or bottom edge moves away from the fixed window origin and follows the pointer from the
 * press; a left or top edge moves the origin itself, so the pointer keeps its offset from
 * that edge, measured against the current size: a window that has caught up stays as it is.
 */
export function gripSizeWhileMoving(
  grip: GripName,
  press: GripPress,
  current: PanelSize,
  clientX: number,
  clientY: number,
): PanelSize {
  return resized(grip, press.size, current, clientX - press.clientX, clientY - press.clientY);
}

/** The size a drag ends at: the release is a real event, so its screen position holds. */
export function gripSizeAtRelease(
  grip: GripName,
  press: GripPress,
  screenX: number,
  screenY: number,
): PanelSize {
  return resized(grip, press.size, press.size, screenX - press.screenX, screenY - press.screenY);
}
