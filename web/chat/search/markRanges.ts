import type { TextRange } from '../types';

/** A piece of a text, marked when a search matched it. */
export interface TextPiece {
  text: string;
  marked: boolean;
}

/**
 * Splits a text into plain and marked pieces along the matched ranges. Ranges may come in any
 * order, overlap, touch, reach past the text or be empty; each character is marked at most
 * once and the pieces always join back into the text.
 */
export function markRanges(text: string, ranges: readonly TextRange[]): TextPiece[] {
  const clamped = ranges
    .map(({ start, end }) => ({
      start: Math.max(0, Math.min(text.length, start)),
      end: Math.max(0, Math.min(text.length, end)),
    }))
    .filter(({ start, end }) => end > start)
    .sort((a, b) => a.start - b.start);
  const pieces: TextPiece[] = [];
  let at = 0;
  for (const { start, end } of clamped) {
    if (end <= at) continue;
    const from = Math.max(start, at);
    if (from > at) pieces.push({ text: text.slice(at, from), marked: false });
    const last = pieces.at(-1);
    if (last?.marked && from === at) last.text += text.slice(from, end);
    else pieces.push({ text: text.slice(from, end), marked: true });
    at = end;
  }
  if (at < text.length) pieces.push({ text: text.slice(at), marked: false });
  return pieces;
}

/** Characters of context kept before the first match when a long text is cut. */
const LEAD_CHARS = 40;

/**
 * A long text cut to about `length` characters around its first match, with the ranges moved
 * along; an ellipsis stands for what was cut at either end.
 */
export function excerpt(
  text: string,
  ranges: readonly TextRange[],
  length: number,
): { text: string; ranges: TextRange[] } {
  if (text.length <= length) return { text, ranges: [...ranges] };
  const first = Math.min(...ranges.map((range) => range.start), text.length);
  let start = first > LEAD_CHARS ? first - LEAD_CHARS : 0;
  // A cut never splits a surrogate pair.
  if (start > 0 && /[\uDC00-\uDFFF]/.test(text[start] ?? '')) start -= 1;
  let end = Math.min(text.length, start + length);
  if (end < text.length && /[\uDC00-\uDFFF]/.test(text[end] ?? '')) end += 1;
  const lead = start > 0 ? '…' : '';
  const tail = end < text.length ? '…' : '';
  const shift = lead.length - start;
  return {
    text: lead + text.slice(start, end) + tail,
    ranges: ranges
      .map((range) => ({
        start: Math.max(lead.length, range.start + shift),
        end: Math.min(lead.length + end - start, range.end + shift),
      }))
      .filter((range) => range.end > range.start),
  };
}
