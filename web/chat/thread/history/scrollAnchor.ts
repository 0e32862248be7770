/** What keeps its place on screen while the thread changes around it. */
export type ScrollAnchor =
  | { kind: 'end' }
  /**
   * A row whose bottom is `offset` pixels below the top of the view. The bottom, because a
   * row's date divider sits at its top and comes or goes as the rows before it load.
   */
  | {
      kind: 'row';
      id: string;
      offset: number;
      /** Placed from estimated heights: once drawn, the row takes its place from the view. */
      estimated?: boolean;
    };

export const END_ANCHOR: ScrollAnchor = { kind: 'end' };

/** Within this many pixels of the end the reader counts as at the end. */
const AT_END_PX = 4;

/** A drawn row's box, in the scrolled content's coordinates. */
export interface RowBox {
  id: string;
  top: number;
  height: number;
}

/** Where the rows are: their ids in order and where each starts, as `rowOffsets` gives. */
export interface RowLayout {
  ids: readonly string[];
  offsets: Float64Array;
}

/**
 * The anchor for the view as it is: the end when the reader is there (and the end is the
 * conversation's latest), otherwise the first drawn row that reaches into the view. A view
 * that jumped past every drawn row (a drag of the scroll bar) is anchored at the row the
 * heights put there, placed as the drawn rows are.
 */
export function anchorOf(
  boxes: readonly RowBox[],
  view: { top: number; height: number; contentHeight: number },
  endIsLatest: boolean,
  layout: RowLayout,
): ScrollAnchor {
  if (endIsLatest && view.contentHeight - view.top - view.height <= AT_END_PX) return END_ANCHOR;
  const first = boxes.find((box) => box.top + box.height > view.top);
  if (first !== undefined && first.top < view.top + view.height)
    return { kind: 'row', id: first.id, offset: first.top + first.height - view.top };
  const reference = boxes[0];
  const referenceIndex = reference === undefined ? -1 : layout.ids.indexOf(reference.id);
  const start =
    reference && referenceIndex >= 0 ? reference.top - layout.offsets[referenceIndex]! : 0;
  const index = Math.min(layout.ids.length - 1, rowAt(layout.offsets, view.top - start));
  const id = layout.ids[index];
  if (id === undefined) return END_ANCHOR;
  return {
    kind: 'row',
    id,
    offset: start + layout.offsets[index + 1]! - view.top,
    estimated: true,
  };
}

/** The scroll position that puts an anchored row back at its place in the view. */
export function anchoredScrollTop(rowBottom: number, anchor: { offset: number }): number {
  return Math.max(0, rowBottom - anchor.offset);
}

/** Where each row starts, from measured heights or the estimate for rows not yet drawn. */
export function rowOffsets(
  ids: readonly string[],
  heights: ReadonlyMap<string, number>,
  estimate: number,
): Float64Array {
  const offsets = new Float64Array(ids.length + 1);
  ids.forEach((id, index) => {
    offsets[index + 1] = offsets[index]! + (heights.get(id) ?? estimate);
  });
  return offsets;
}

export interface RowWindow {
  first: number;
  /** One past the last drawn row. */
  last: number;
  /** Space kept for the rows left out above and below. */
  padTop: number;
  padBottom: number;
}

/** The first row that ends after `y`. */
export function rowAt(offsets: Float64Array, y: number): number {
  let low = 0;
  let high = offsets.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (offsets[middle + 1]! > y) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The rows that lie in the view or within `overscan` pixels of it. */
export function rowWindow(
  offsets: Float64Array,
  top: number,
  height: number,
  overscan: number,
): RowWindow {
  const count = offsets.length - 1;
  const total = offsets[count]!;
  const first = Math.min(count, rowAt(offsets, Math.max(0, top - overscan)));
  const last = Math.max(first, Math.min(count, rowAt(offsets, top + height + overscan) + 1));
  return { first, last, padTop: offsets[first]!, padBottom: total - offsets[last]! };
}

/** A run of drawn rows, after the space kept for the rows left out before it. */
export interface DrawnRun {
  first: number;
  /** One past the last row of the run. */
  last: number;
  padBefore: number;
}

/**
 * The window's rows and, apart from them, the row at `kept` (the one being edited, whose
 * editor holds the draft), each in its place with the space between them kept.
 */
export function drawnRuns(
  offsets: Float64Array,
  window: RowWindow,
  kept: number,
): { runs: DrawnRun[]; padAfter: number } {
  const { first, last, padTop, padBottom } = window;
  const count = offsets.length - 1;
  const whole = { first, last, padBefore: padTop };
  if (kept < 0 || kept >= count || (kept >= first && kept < last))
    return { runs: [whole], padAfter: padBottom };
  const single = { first: kept, last: kept + 1 };
  if (kept < first) {
    return {
      runs: [
        { ...single, padBefore: offsets[kept]! },
        { ...whole, padBefore: offsets[first]! - offsets[kept + 1]! },
      ],
      padAfter: padBottom,
    };
  }
  return {
    runs: [whole, { ...single, padBefore: offsets[kept]! - offsets[last]! }],
    padAfter: offsets[count]! - offsets[kept + 1]!,
  };
}
