import { NetworkFailure } from '../../core/api/failure';

export type PageMove = 'next' | 'prev' | 'first' | 'last';

/** A page number within 1..count; an unknown count counts as one page. */
export function clampPage(page: number, count: number | undefined): number {
  return Math.min(Math.max(1, count ?? 1), Math.max(1, page));
}

export function movePage(page: number, count: number | undefined, move: PageMove): number {
  const target = { next: page + 1, prev: page - 1, first: 1, last: count ?? 1 }[move];
  return clampPage(target, count);
}

export type DocumentKeyAction = PageMove | 'close' | 'zoomIn' | 'zoomOut' | 'fit';

const DOCUMENT_KEYS: Record<string, DocumentKeyAction> = {
  Escape: 'close',
  ArrowRight: 'next',
  ArrowDown: 'next',
  PageDown: 'next',
  ' ': 'next',
  ArrowLeft: 'prev',
  ArrowUp: 'prev',
  PageUp: 'prev',
  Home: 'first',
  End: 'last',
  '+': 'zoomIn',
  '=': 'zoomIn',
  '-': 'zoomOut',
  _: 'zoomOut',
  '0': 'fit',
};

/** Escape, Home and End keep what the browser does with them; the other keys do not. */
const KEEPS_DEFAULT = new Set(['Escape', 'Home', 'End']);

export function documentKey(
  key: string,
): { action: DocumentKeyAction; preventDefault: boolean } | null {
  const action = DOCUMENT_KEYS[key];
  return action === undefined ? null : { action, preventDefault: !KEEPS_DEFAULT.has(key) };
}

export const PREVIEW_UNREACHABLE =
  'Couldn’t load the preview. Check your connection and try again.';
export const PREVIEW_MISSING =
  'Previews aren’t available on the server yet. You can download the file to open it.';
export const PREVIEW_UNREADABLE = 'This file couldn’t be opened.';

/** The sentence a person sees when a document could not be opened. */
export function previewErrorText(failure: unknown): string {
  if (failure instanceof NetworkFailure) return PREVIEW_UNREACHABLE;
  const message = failure instanceof Error ? failure.message : '';
  if (message === 'Request failed: 404') return PREVIEW_MISSING;
  return message || PREVIEW_UNREADABLE;
}

const SLIDE_TYPES = [
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
];

export function pageWord(mimeType: string): 'Slide' | 'Page' {
  return SLIDE_TYPES.includes(mimeType.toLowerCase()) ? 'Slide' : 'Page';
}
