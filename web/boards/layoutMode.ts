import type { Layout } from './types';

const KEY = 'scrum-layout';

export function readLayout(): Layout {
  try {
    return localStorage.getItem(KEY) === 'list' ? 'list' : 'board';
  } catch {
    return 'board';
  }
}

export function storeLayout(layout: Layout) {
  try {
    localStorage.setItem(KEY, layout);
  } catch {
    // Storage may be full or blocked; the choice then lasts until the page closes.
  }
}
