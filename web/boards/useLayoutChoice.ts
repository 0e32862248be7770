import { useState } from 'react';
import { readLayout, storeLayout } from './layoutMode';
import type { Layout } from './types';

/** The board-or-list choice, kept for the next visit. */
export function useLayoutChoice() {
  const [layout, setLayout] = useState<Layout>(readLayout);
  const chooseLayout = (next: Layout) => {
    setLayout(next);
    storeLayout(next);
  };
  return [layout, chooseLayout] as const;
}
