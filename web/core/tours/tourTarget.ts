import type { TourStep } from './tourTypes';

export function findTarget(step: TourStep): Element | null {
  return document.querySelector(step.selector);
}

/** A step can be shown when its target exists and takes up room on the page. */
export function isStepVisible(step: TourStep): boolean {
  const box = findTarget(step)?.getBoundingClientRect();
  return box !== undefined && box.width > 0 && box.height > 0;
}
