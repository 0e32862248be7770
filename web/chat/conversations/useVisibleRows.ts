import { useEffect, useState, type RefObject } from 'react';

const OVERSCAN_ROWS = 8;
// Before the list has been measured (and where nothing is laid out) assume a tall panel.
const DEFAULT_VIEWPORT_PX = 900;

export interface VisibleRows {
  first: number;
  last: number;
  /** Space kept for the rows left out above and below. */
  padTop: number;
  padBottom: number;
}

export function visibleRows(
  count: number,
  rowHeight: number,
  scrollTop: number,
  viewport: number,
): VisibleRows {
  const height = viewport > 0 ? viewport : DEFAULT_VIEWPORT_PX;
  // A list that shrank under a deep scroll position is drawn from its real end at once,
  // before the browser's own scroll clamp arrives as an event.
  const top = Math.min(scrollTop, Math.max(0, count * rowHeight - height));
  const first = Math.max(0, Math.floor(top / rowHeight) - OVERSCAN_ROWS);
  const last = Math.min(count, Math.ceil((top + height) / rowHeight) + OVERSCAN_ROWS);
  return {
    first,
    last: Math.max(first, last),
    padTop: first * rowHeight,
    padBottom: Math.max(0, count - Math.max(first, last)) * rowHeight,
  };
}

/**
 * The rows of a long list of equal-height rows that lie in or near the scrolled view; a
 * company with a thousand conversations then draws a few dozen rows, not all of them.
 */
export function useVisibleRows(
  scroller: RefObject<HTMLElement | null>,
  count: number,
  rowHeight: number,
): VisibleRows {
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(0);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const onScroll = () => setScrollTop(element.scrollTop);
    const measure = () => setViewport(element.clientHeight);
    measure();
    element.addEventListener('scroll', onScroll, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => {
      element.removeEventListener('scroll', onScroll);
      observer?.disconnect();
    };
  }, [scroller]);

  return visibleRows(count, rowHeight, scrollTop, viewport);
}
