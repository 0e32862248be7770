import { memo, useSyncExternalStore, type ReactNode } from 'react';

function subscribe(changed: () => void): () => void {
  document.addEventListener('visibilitychange', changed);
  return () => document.removeEventListener('visibilitychange', changed);
}

const isShown = () => document.visibilityState === 'visible';

interface HeldProps {
  shown: boolean;
  children: ReactNode;
}

// While hidden, a new render from above is skipped: the children keep what they drew.
const Held = memo(
  ({ children }: HeldProps) => children,
  (_previous, next) => !next.shown,
);

/**
 * Draws `children` while the page is shown; while it is hidden their parent's changes wait
 * and the latest of them is drawn once when the page shows again. A hidden page's state
 * still follows every event; only drawing waits. Every redraw of a changed element leaves
 * work behind in the web process, and a desktop page hidden all day would otherwise redraw
 * for every message nobody sees. State held inside the children still draws at once.
 */
export function HeldWhileHidden({ children }: { children: ReactNode }) {
  const shown = useSyncExternalStore(subscribe, isShown);
  return <Held shown={shown}>{children}</Held>;
}
