import { describe, expect, it } from 'vitest';
import { centerCard, highlightBox, placeCard, type Box } from './placement';
import type { Placement } from './tourTypes';

const WIDE = { width: 1200, height: 800 };
const box = (left: number, top: number, width = 100, height = 40): Box => ({
  left,
  top,
  width,
  height,
});

describe('placeCard', () => {
  it.each<[string, Box, Placement, object]>([
    // Room to spare: the card sits 8 px from the target.
    ['bottom in the middle', box(500, 300), 'bottom', { left: 500, top: 348 }],
    ['top in the middle', box(500, 300), 'top', { left: 500, bottom: 508 }],
    ['left in the middle', box(500, 300), 'left', { left: 172, top: 300 }],
    ['right in the middle', box(500, 300), 'right', { left: 608, top: 300 }],
    // The corners: every edge keeps 12 px.
    ['bottom at the bottom-right corner', box(1100, 760), 'bottom', { left: 868, top: 788 }],
    ['top at the top-left corner', box(0, 0), 'top', { left: 12, bottom: 788 }],
    ['left at the top-left corner', box(0, 0), 'left', { left: 12, top: 12 }],
    ['right at the top-right corner', box(1100, 0), 'right', { left: 868, top: 12 }],
    ['right at the bottom-left corner', box(0, 760), 'right', { left: 108, top: 760 }],
    ['left at the bottom-right corner', box(1100, 760), 'left', { left: 772, top: 760 }],
  ])('%s', (_name, target, placement, expected) => {
    expect(placeCard(target, placement, WIDE)).toMatchObject({ width: 320, ...expected });
  });

  it.each<[string, Box, Placement, object]>([
    ['right near the top goes below', box(20, 60), 'right', { top: 108 }],
    ['left near the top goes below, clamped', box(300, 60), 'left', { left: 168, top: 108 }],
    ['right near the bottom goes above', box(20, 600), 'right', { bottom: 808 - 600 }],
    ['exactly at the middle counts as the upper half', box(20, 400), 'left', { top: 448 }],
    ['top and bottom stay as they are', box(20, 60), 'top', { bottom: 748 }],
  ])('on a narrow viewport: %s', (_name, target, placement, expected) => {
    const position = placeCard(target, placement, { width: 500, height: 800 });
    expect(position).toMatchObject({ left: 20, width: 320, ...expected });
  });

  it('keeps a measured card inside the viewport at its lower and upper edges', () => {
    expect(placeCard(box(100, 700), 'bottom', WIDE, 200)).toMatchObject({ top: 588 });
    expect(placeCard(box(100, 30), 'top', WIDE, 200)).toMatchObject({ bottom: 588 });
    // Taller than the viewport: it is cut to the viewport and scrolls inside.
    expect(placeCard(box(100, 30), 'bottom', { width: 400, height: 300 }, 900)).toEqual({
      left: 68,
      top: 12,
      width: 320,
      maxHeight: 276,
    });
  });

  it('narrows the card to the viewport less 24 px', () => {
    const position = placeCard(box(150, 100), 'right', { width: 300, height: 500 });
    expect(position).toEqual({ left: 12, top: 148, width: 276, maxHeight: 476 });
  });
});

it('lights 8 px around the target', () => {
  expect(highlightBox(box(50, 60, 100, 40))).toEqual(box(42, 52, 116, 56));
});

it('stands a card with nothing to point at in the middle, inside the margins', () => {
  expect(centerCard(WIDE, 200)).toEqual({ left: 440, top: 300, width: 320, maxHeight: 776 });
  expect(centerCard({ width: 300, height: 200 }, 900)).toEqual({
    left: 12,
    top: 12,
    width: 276,
    maxHeight: 176,
  });
});
