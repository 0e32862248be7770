import type { Box } from './placement';
import type { TourStep } from './tourTypes';

export function findTarget(step: TourStep): Element | null {
  return document.querySelector(step.selector);
}

/** A step can be shown when its target exists and takes up room on the page. */
export function isStepVisible(step: TourStep): boolean {
  const box = findTarget(step)?.getBoundingClientRect();
  return box !== undefined && box.width > 0 && box.height > 0;
}

export const TOUR_FRAME_ATTRIBUTE = 'data-tour-frame';

/**
 * The area tours draw in: the element marked as the app's frame (the desktop panel's
 * rounded card), or the whole window.
 */
export function tourFrame(): { box: Box; radius: string } {
  const frame = document.querySelector(`[${TOUR_FRAME_ATTRIBUTE}]`);
  if (frame === null) {
    return {
      box: { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight },
      radius: '0',
    };
  }
  const { left, top, width, height } = frame.getBoundingClientRect();
  return { box: { left, top, width, height }, radius: getComputedStyle(frame).borderRadius };
}
