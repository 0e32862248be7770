import type { Placement } from './tourTypes';

/** A box in viewport coordinates, as `getBoundingClientRect` gives it. */
export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Viewport {
  width: number;
  height: number;
}

/** Where the card goes: `top` for a card hanging below that line, `bottom` for one above it. */
export type CardPosition = {
  left: number;
  width: number;
  maxHeight: number;
} & ({ top: number } | { bottom: number });

export const CARD_WIDTH = 320;
export const CARD_GAP = 8;
export const VIEWPORT_MARGIN = 12;
export const HIGHLIGHT_PADDING = 8;
/** Below this width there is no room beside a target, so the card goes above or below. */
export const NARROW_VIEWPORT = 640;

function clamp(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), Math.max(low, high));
}

export function effectivePlacement(wanted: Placement, target: Box, viewport: Viewport): Placement {
  if (viewport.width >= NARROW_VIEWPORT || wanted === 'top' || wanted === 'bottom') return wanted;
  return target.top > viewport.height / 2 ? 'top' : 'bottom';
}

/**
 * The card's position beside `target`. `cardHeight` is the card's measured height (0 before
 * the first measurement); it keeps a card near the lower or upper edge inside the viewport.
 */
export function placeCard(
  target: Box,
  wanted: Placement,
  viewport: Viewport,
  cardHeight = 0,
): CardPosition {
  const width = Math.max(0, Math.min(CARD_WIDTH, viewport.width - 2 * VIEWPORT_MARGIN));
  const maxHeight = Math.max(0, viewport.height - 2 * VIEWPORT_MARGIN);
  const height = Math.min(cardHeight, maxHeight);
  const clampLeft = (left: number) =>
    clamp(left, VIEWPORT_MARGIN, viewport.width - width - VIEWPORT_MARGIN);
  // The anchored edge keeps the margin, and so does the far edge once the height is known.
  const clampEdge = (distance: number) =>
    clamp(distance, VIEWPORT_MARGIN, viewport.height - VIEWPORT_MARGIN - height);

  const right = target.left + target.width;
  const below = target.top + target.height;
  switch (effectivePlacement(wanted, target, viewport)) {
    case 'bottom':
      return {
        left: clampLeft(target.left),
        top: clampEdge(below + CARD_GAP),
        width,
        maxHeight,
      };
    case 'top':
      return {
        left: clampLeft(target.left),
        bottom: clampEdge(viewport.height - target.top + CARD_GAP),
        width,
        maxHeight,
      };
    case 'left':
      return {
        left: clampLeft(target.left - CARD_GAP - width),
        top: clampEdge(target.top),
        width,
        maxHeight,
      };
    case 'right':
      return { left: clampLeft(right + CARD_GAP), top: clampEdge(target.top), width, maxHeight };
  }
}

/** A card with nothing to point at: in the middle of the viewport. */
export function centerCard(viewport: Viewport, cardHeight = 0): CardPosition {
  const width = Math.max(0, Math.min(CARD_WIDTH, viewport.width - 2 * VIEWPORT_MARGIN));
  const maxHeight = Math.max(0, viewport.height - 2 * VIEWPORT_MARGIN);
  const height = Math.min(cardHeight, maxHeight);
  return {
    left: Math.max(VIEWPORT_MARGIN, (viewport.width - width) / 2),
    top: Math.max(VIEWPORT_MARGIN, (viewport.height - height) / 2),
    width,
    maxHeight,
  };
}

/** The lit cut-out around the target. */
export function highlightBox(target: Box): Box {
  return {
    left: target.left - HIGHLIGHT_PADDING,
    top: target.top - HIGHLIGHT_PADDING,
    width: target.width + 2 * HIGHLIGHT_PADDING,
    height: target.height + 2 * HIGHLIGHT_PADDING,
  };
}
