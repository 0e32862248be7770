import { useEffect, useRef } from 'react';

// Replay buttons live in the header or a page head, far from the tour they start.
const replayers = new Map<string, Set<() => void>>();

/** Runs the tour `id` again from its first step, when that tour is on screen. */
export function replayTour(id: string): void {
  for (const replay of replayers.get(id) ?? []) replay();
}

export function useReplayHandler(id: string, replay: () => void): void {
  const current = useRef(replay);
  useEffect(() => {
    current.current = replay;
  });
  useEffect(() => {
    const handler = () => current.current();
    const handlers = replayers.get(id) ?? new Set();
    handlers.add(handler);
    replayers.set(id, handlers);
    return () => {
      handlers.delete(handler);
    };
  }, [id]);
}
