import type { TextRange } from '../types';
import { markRanges } from './markRanges';

/** A text with its matched parts in `<mark>` elements, built from the ranges as plain text. */
export function MarkedText({ text, ranges }: { text: string; ranges: readonly TextRange[] }) {
  return (
    <>
      {markRanges(text, ranges).map((piece, index) =>
        piece.marked ? (
          <mark key={index}>{piece.text}</mark>
        ) : (
          <span key={index}>{piece.text}</span>
        ),
      )}
    </>
  );
}
