// Message text is never markup: the only structure made from it is links matched by this
// pattern, which leaves a sentence's final punctuation, quote or bracket outside the link.
const LINK_PATTERN = /(https?:\/\/[^\s<]+[^\s<.,:;!?'")\]])/g;

export type TextSegment = { kind: 'text'; text: string } | { kind: 'link'; text: string };

export function splitLinks(text: string): TextSegment[] {
  const segments: TextSegment[] = [];
  let last = 0;
  for (const match of text.matchAll(LINK_PATTERN)) {
    const start = match.index;
    if (start > last) segments.push({ kind: 'text', text: text.slice(last, start) });
    segments.push({ kind: 'link', text: match[0] });
    last = start + match[0].length;
  }
  if (last < text.length) segments.push({ kind: 'text', text: text.slice(last) });
  return segments;
}
