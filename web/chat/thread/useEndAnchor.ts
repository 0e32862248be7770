import { useEffect, type RefObject } from 'react';

/**
 * Keeps a scrolled list that was at its end at its end when its box changes size (a window
 * resize); a list the person scrolled away from stays where it is. "At the end" means the
 * end marker is in view: an intersection observer follows it through scrolling and content
 * changes alike, and a browser reports size changes before it updates intersections, so a
 * resize still sees whether the list was at its end before it.
 */
export function useEndAnchor(
  scroller: RefObject<HTMLElement | null>,
  end: RefObject<HTMLElement | null>,
  shown: boolean,
): void {
  useEffect(() => {
    const element = scroller.current;
    const marker = end.current;
    if (!shown || !element || !marker) return;
    if (typeof ResizeObserver === 'undefined' || typeof IntersectionObserver === 'undefined') {
      return;
    }
    let atEnd = true;
    const watcher = new IntersectionObserver(
      (entries) => {
        const last = entries[entries.length - 1];
        if (last) atEnd = last.isIntersecting;
      },
      { root: element },
    );
    const resizes = new ResizeObserver(() => {
      if (atEnd) element.scrollTop = element.scrollHeight;
    });
    watcher.observe(marker);
    resizes.observe(element);
    return () => {
      watcher.disconnect();
      resizes.disconnect();
    };
  }, [scroller, end, shown]);
}
