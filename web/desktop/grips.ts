import type { GripEdges, PanelSize } from './resizePump';

export const GRIP_NAMES = ['n', 's', 'e', 'w', 'nw', 'ne', 'sw', 'se'] as const;
export type GripName = (typeof GRIP_NAMES)[number];

export function gripEdges(grip: GripName): GripEdges {
  return { fromLeft: grip.includes('w'), fromTop: grip.includes('n') };
}

/** The window size a grip asks for after the pointer moved (dx, dy) screen px since the press. */
export function gripSize(grip: GripName, start: PanelSize, dx: number, dy: number): PanelSize {
  let width = start.width;
  if (grip.includes('e')) width += dx;
  else if (grip.includes('w')) width -= dx;
  let height = start.height;
  if (grip.includes('s')) height += dy;
  else if (grip.includes('n')) height -= dy;
  return { width, height };
}
