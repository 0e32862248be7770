import { useCallback, useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import {
  anchoredScrollTop,
  anchorOf,
  drawnRuns,
  END_ANCHOR,
  rowOffsets,
  rowWindow,
  type DrawnRun,
  type RowBox,
  type ScrollAnchor,
} from './scrollAnchor';

// A row not drawn yet counts as this tall; drawn rows are measured.
const ESTIMATED_ROW_PX = 64;
// Rows this far beyond the view are drawn too, so a quick scroll finds them ready.
const OVERSCAN_PX = 800;
// Before the list has been measured (and where nothing is laid out) assume a tall panel.
const DEFAULT_VIEWPORT_PX = 900;
// Closer than this to an edge of what is loaded asks for the next page there.
const NEAR_EDGE_PX = 600;

function setScrollTop(element: HTMLElement, top: number): void {
  element.scrollTop = top;
}

interface Edges {
  /** The end of what is loaded is the conversation's latest message. */
  endIsLatest: boolean;
  onNearTop: () => void;
  onNearBottom: () => void;
}

interface View {
  top: number;
  height: number;
  anchor: ScrollAnchor;
  /** The last message the reader has seen at the end; a newer one shows the pill. */
  seenLastId: string | undefined;
}

export interface ThreadWindow {
  /** The rows to draw, in order, each run after the space of the rows left out before it. */
  runs: DrawnRun[];
  padAfter: number;
  /** Registers a drawn row for measuring (a ref callback). */
  measure: (element: HTMLElement | null) => (() => void) | undefined;
  /** The reader is at the end of a thread that reaches the latest message. */
  atEnd: boolean;
  /** Newer messages arrived while the reader was scrolled away from the end. */
  unseenNewer: boolean;
  scrollToEnd: () => void;
  /** Brings a row into view, its bottom a third of the way down, and keeps it there. */
  anchorAt: (id: string) => void;
}

/**
 * Draws only the rows of a long thread that are near the view, each measured as drawn, and
 * keeps what the reader looks at in place while rows come and go around it: older pages put
 * above, newer ones below, live messages at the end, and rows whose measured height differs
 * from the estimate. A reader at the end of a thread that ends at the latest message stays
 * at the end. The `kept` row is drawn wherever the view is.
 */
export function useThreadWindow(
  scroller: RefObject<HTMLElement | null>,
  ids: readonly string[],
  edges: Edges,
  kept: string | undefined,
): ThreadWindow {
  const [view, setView] = useState<View>({
    top: 0,
    height: 0,
    anchor: END_ANCHOR,
    seenLastId: ids.at(-1),
  });
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(() => new Map());
  const rows = useRef(new Map<string, HTMLElement>());
  // The scroll position this code last set: its scroll event is no reader's move.
  const written = useRef<number | undefined>(undefined);
  const lastId = ids.at(-1);
  const lastIdRef = useRef(lastId);
  const edgesRef = useRef(edges);

  const offsets = useMemo(() => rowOffsets(ids, heights, ESTIMATED_ROW_PX), [ids, heights]);
  const layout = useMemo(() => ({ ids, offsets }), [ids, offsets]);
  const layoutRef = useRef(layout);

  const observer = useMemo(
    () =>
      typeof ResizeObserver === 'undefined'
        ? undefined
        : new ResizeObserver((entries) => {
            const measured: [string, number][] = [];
            for (const entry of entries) {
              const element = entry.target as HTMLElement;
              const id = element.dataset.rowId;
              const height = entry.borderBoxSize?.[0]?.blockSize ?? element.offsetHeight;
              // A row taken out of the page reports nothing worth keeping.
              if (id !== undefined && height > 0) measured.push([id, height]);
            }
            setHeights((current) => {
              const changed = measured.filter(([id, height]) => current.get(id) !== height);
              if (changed.length === 0) return current;
              const next = new Map(current);
              for (const [id, height] of changed) next.set(id, height);
              return next;
            });
          }),
    [],
  );

  const measure = useCallback(
    (element: HTMLElement | null) => {
      const id = element?.dataset.rowId;
      if (!element || id === undefined) return undefined;
      rows.current.set(id, element);
      observer?.observe(element);
      return () => {
        observer?.unobserve(element);
        if (rows.current.get(id) === element) rows.current.delete(id);
      };
    },
    [observer],
  );

  const boxes = useCallback((): RowBox[] => {
    const drawn: RowBox[] = [];
    for (const [id, element] of rows.current)
      drawn.push({ id, top: element.offsetTop, height: element.offsetHeight });
    return drawn.sort((a, b) => a.top - b.top);
  }, []);

  useLayoutEffect(() => {
    edgesRef.current = edges;
    lastIdRef.current = lastId;
    layoutRef.current = layout;
  });

  // The list is drawn (and its scroller there to follow) once it has a row.
  const drawn = ids.length > 0;
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!drawn || !element) return;
    // The height of the list last seen: a scroll that comes with a new height is the
    // browser's answer to a resize (the scroll position clamped or kept in place), not the
    // reader's move, and the anchor stays as it was.
    let seenHeight = element.clientHeight;
    const onScroll = () => {
      const top = element.scrollTop;
      const resized = element.clientHeight !== seenHeight;
      seenHeight = element.clientHeight;
      const ownMove =
        resized || (written.current !== undefined && Math.abs(top - written.current) < 1);
      written.current = undefined;
      const { endIsLatest, onNearTop, onNearBottom } = edgesRef.current;
      const box = { top, height: element.clientHeight, contentHeight: element.scrollHeight };
      setView((current) => {
        const anchor = ownMove
          ? current.anchor
          : anchorOf(boxes(), box, endIsLatest, layoutRef.current);
        return {
          top,
          height: box.height,
          anchor,
          seenLastId: anchor.kind === 'end' ? lastIdRef.current : current.seenLastId,
        };
      });
      if (ownMove) return;
      if (top < NEAR_EDGE_PX) onNearTop();
      if (box.contentHeight - top - box.height < NEAR_EDGE_PX) onNearBottom();
    };
    const resizes =
      typeof ResizeObserver === 'undefined'
        ? undefined
        : new ResizeObserver(() => {
            seenHeight = element.clientHeight;
            setView((current) => ({ ...current, height: element.clientHeight }));
          });
    element.addEventListener('scroll', onScroll, { passive: true });
    resizes?.observe(element);
    return () => {
      element.removeEventListener('scroll', onScroll);
      resizes?.disconnect();
    };
  }, [scroller, boxes, drawn]);

  useLayoutEffect(() => () => observer?.disconnect(), [observer]);

  // After every change of rows, heights or view: put the anchor back where it was.
  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const { anchor } = view;
    let target: number;
    if (anchor.kind === 'end') {
      target = element.scrollHeight - element.clientHeight;
    } else if (anchor.estimated) {
      // The reader jumped there: where the row is drawn is where the view stays.
      const row = rows.current.get(anchor.id);
      if (row === undefined) return;
      const offset = row.offsetTop + row.offsetHeight - element.scrollTop;
      setView((current) =>
        current.anchor === anchor
          ? { ...current, anchor: { kind: 'row', id: anchor.id, offset } }
          : current,
      );
      return;
    } else {
      const row = rows.current.get(anchor.id);
      const index = ids.indexOf(anchor.id);
      if (row !== undefined) target = anchoredScrollTop(row.offsetTop + row.offsetHeight, anchor);
      else if (index >= 0) target = anchoredScrollTop(offsets[index + 1]!, anchor);
      else return;
    }
    target = Math.max(0, Math.min(target, element.scrollHeight - element.clientHeight));
    if (Math.abs(element.scrollTop - target) < 1) return;
    written.current = target;
    setScrollTop(element, target);
  }, [scroller, view, ids, offsets]);

  const viewport = view.height > 0 ? view.height : DEFAULT_VIEWPORT_PX;
  const total = offsets[ids.length]!;
  // Drawn from where the anchor puts the view, so the right rows are there before the
  // browser reports the scroll (and where nothing is laid out at all).
  let top = view.top;
  if (view.anchor.kind === 'end') top = Math.max(0, total - viewport);
  else {
    const index = ids.indexOf(view.anchor.id);
    if (index >= 0) top = Math.max(0, offsets[index + 1]! - view.anchor.offset);
  }
  const window = rowWindow(offsets, top, viewport, OVERSCAN_PX);
  const shown = drawnRuns(offsets, window, kept === undefined ? -1 : ids.indexOf(kept));

  const scrollToEnd = useCallback(() => {
    setView((current) => ({ ...current, anchor: END_ANCHOR, seenLastId: lastIdRef.current }));
  }, []);

  const anchorAt = useCallback((id: string) => {
    setView((current) => ({
      ...current,
      anchor: { kind: 'row', id, offset: Math.round((current.height || DEFAULT_VIEWPORT_PX) / 3) },
    }));
  }, []);

  return {
    ...shown,
    measure,
    atEnd: view.anchor.kind === 'end',
    unseenNewer: edges.endIsLatest && view.anchor.kind === 'row' && lastId !== view.seenLastId,
    scrollToEnd,
    anchorAt,
  };
}
