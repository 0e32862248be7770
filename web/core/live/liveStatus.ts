import { useSyncExternalStore } from 'react';

// Whether the live connection is wanted but not open, for the page's offline line.
let down = false;
const watchers = new Set<() => void>();

export function setLiveDown(value: boolean): void {
  if (down === value) return;
  down = value;
  for (const watcher of watchers) watcher();
}

function watch(watcher: () => void): () => void {
  watchers.add(watcher);
  return () => watchers.delete(watcher);
}

/** True from a lost or refused live connection until one opens again. */
export function liveDown(): boolean {
  return down;
}

export function useLiveDown(): boolean {
  return useSyncExternalStore(watch, liveDown);
}
