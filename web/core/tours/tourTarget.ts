import type { Box } from './placement';
import type { StepStatus } from './tourRunner';
import type { TourStep } from './tourTypes';

export function findTarget(step: TourStep): Element | null {
  return document.querySelector(step.selector);
}

/** A step can be shown when its target exists and takes up room on the page. */
export function stepStatus(step: TourStep): StepStatus {
  const target = findTarget(step);
  if (target === null) return 'missing';
  const box = target.getBoundingClientRect();
  return box.width > 0 && box.height > 0 ? 'shown' : 'hidden';
}

/**
 * Sent (bubbling) from a step's target when its step begins, so that whatever hides the
 * target (a closed drawer, a drawer lying over it) can show it.
 */
export const TOUR_REVEAL_EVENT = 'tour-reveal';

function intersect(a: Box, b: Box): Box | null {
  const left = Math.max(a.left, b.left);
  const top = Math.max(a.top, b.top);
  const width = Math.min(a.left + a.width, b.left + b.width) - left;
  const height = Math.min(a.top + a.height, b.top + b.height) - top;
  return width > 0 && height > 0 ? { left, top, width, height } : null;
}

function clips(element: Element): boolean {
  const { overflowX, overflowY } = getComputedStyle(element);
  return overflowX !== 'visible' || overflowY !== 'visible';
}

/**
 * The part of the target that can be seen: inside the frame and inside every ancestor that
 * cuts off its overflow. None when the target is scrolled or slid out of sight.
 */
export function visiblePart(target: Element, frame: Box): Box | null {
  let seen = intersect(target.getBoundingClientRect(), frame);
  for (let at = target.parentElement; seen !== null && at !== null; at = at.parentElement) {
    if (clips(at)) seen = intersect(seen, at.getBoundingClientRect());
  }
  return seen;
}

function isScrollable(element: Element): boolean {
  const { overflowX, overflowY } = getComputedStyle(element);
  const scrolls = (overflow: string) => overflow === 'auto' || overflow === 'scroll';
  return (
    (scrolls(overflowY) && element.scrollHeight > element.clientHeight) ||
    (scrolls(overflowX) && element.scrollWidth > element.clientWidth)
  );
}

/** How far to scroll so that the span [start, end] comes inside [low, high], moving least. */
function nearestShift(start: number, end: number, low: number, high: number): number {
  if (start < low) return start - low;
  if (end > high) return Math.min(end - high, start - low);
  return 0;
}

/**
 * Asks whatever hides the target to show it, and scrolls each scrolling ancestor as little
 * as brings it into view. Ancestors that only cut off their overflow are never scrolled:
 * that would shift the page's own layout.
 */
export function revealTarget(target: Element): void {
  target.dispatchEvent(new CustomEvent(TOUR_REVEAL_EVENT, { bubbles: true }));
  for (let at = target.parentElement; at !== null; at = at.parentElement) {
    if (!isScrollable(at)) continue;
    const box = target.getBoundingClientRect();
    const outer = at.getBoundingClientRect();
    at.scrollTop += nearestShift(box.top, box.bottom, outer.top, outer.bottom);
    at.scrollLeft += nearestShift(box.left, box.right, outer.left, outer.right);
  }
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
