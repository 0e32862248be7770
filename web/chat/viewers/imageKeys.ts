export type ImageKeyAction = 'close' | 'next' | 'prev' | 'zoomIn' | 'zoomOut';

const IMAGE_KEYS: Record<string, ImageKeyAction> = {
  Escape: 'close',
  ArrowRight: 'next',
  ArrowLeft: 'prev',
  '+': 'zoomIn',
  '=': 'zoomIn',
  '-': 'zoomOut',
};

/** What a key does in the image viewer; the keys it uses lose their default action. */
export function imageKey(key: string): ImageKeyAction | null {
  return IMAGE_KEYS[key] ?? null;
}

/** The index a move leads to; there is no wrapping round at either end. */
export function stepIndex(index: number, count: number, direction: 'next' | 'prev'): number | null {
  const target = direction === 'next' ? index + 1 : index - 1;
  return target >= 0 && target < count ? target : null;
}
