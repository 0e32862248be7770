import { describe, expect, it } from 'vitest';
import { CANVAS_PIXEL_BUDGET, canvasSizes, fitScale, renderRatio, type Size } from './pageCanvas';

describe('page canvas', () => {
  it.each<[string, Size, number | undefined, number, number]>([
    ['a small page at ratio 2', { width: 600, height: 800 }, 2, 1, 2],
    ['zoom sharpens the drawing', { width: 600, height: 800 }, 2, 1.5, 3],
    ['an unknown device ratio counts as 1', { width: 600, height: 800 }, undefined, 1, 1],
    ['4000 × 4000 at ratio 2 stays at the budget: ratio 1', { width: 4000, height: 4000 }, 2, 1, 1],
    ['deep zoom on a large page is held to the budget', { width: 2000, height: 2000 }, 2, 4, 2],
  ])('%s', (_name, viewport, device, zoom, expected) => {
    expect(renderRatio(viewport, device, zoom)).toBeCloseTo(expected, 10);
  });

  it('never makes a canvas larger than the budget', () => {
    for (const [width, height] of [
      [612, 792],
      [3000, 1000],
      [5000, 7000],
    ] as const) {
      const ratio = renderRatio({ width, height }, 3, 4);
      const { pixels } = canvasSizes({ width, height }, ratio);
      expect(pixels.width * pixels.height).toBeLessThanOrEqual(CANVAS_PIXEL_BUDGET);
    }
  });

  it('rounds both sizes down', () => {
    expect(canvasSizes({ width: 100.7, height: 50.5 }, 1.5)).toEqual({
      pixels: { width: 151, height: 75 },
      display: { width: 100, height: 50 },
    });
  });

  it('fits the page by its tighter side', () => {
    expect(fitScale({ width: 800, height: 600 }, { width: 612, height: 792 })).toBeCloseTo(
      600 / 792,
    );
    expect(fitScale({ width: 800, height: 2000 }, { width: 612, height: 792 })).toBeCloseTo(
      800 / 612,
    );
  });
});
