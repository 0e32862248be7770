export interface Size {
  width: number;
  height: number;
}

/** The most pixels one page canvas may hold, whatever the zoom and the screen. */
export const CANVAS_PIXEL_BUDGET = 16_000_000;

/** The scale at which a page of this natural size fits the stage whole. */
export function fitScale(stage: Size, page: Size): number {
  return Math.min(stage.width / page.width, stage.height / page.height);
}

/**
 * Canvas pixels per display pixel: sharp for the screen and the zoom, but never more
 * pixels in all than the budget allows.
 */
export function renderRatio(
  viewport: Size,
  devicePixelRatio: number | undefined,
  renderZoom: number,
): number {
  const wanted = (devicePixelRatio || 1) * renderZoom;
  const allowed = Math.sqrt(CANVAS_PIXEL_BUDGET / (viewport.width * viewport.height));
  return Math.min(wanted, allowed);
}

/** The canvas's own pixel size and its size on the page, both rounded down. */
export function canvasSizes(viewport: Size, ratio: number): { pixels: Size; display: Size } {
  return {
    pixels: {
      width: Math.floor(viewport.width * ratio),
      height: Math.floor(viewport.height * ratio),
    },
    display: { width: Math.floor(viewport.width), height: Math.floor(viewport.height) },
  };
}
