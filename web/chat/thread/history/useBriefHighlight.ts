import { useEffect, useState } from 'react';
import type { ThreadWindow } from './useThreadWindow';
import type { ThreadFocus } from './useHistory';

const HIGHLIGHT_MS = 2_500;

/**
 * Brings the message a search result opened into view once it is loaded, and marks it for a
 * moment; the id of the marked message, while it is marked.
 */
export function useBriefHighlight(
  focus: ThreadFocus | undefined,
  ids: readonly string[],
  window: ThreadWindow,
): string | undefined {
  const [handled, setHandled] = useState<number | undefined>(undefined);
  const [highlighted, setHighlighted] = useState<string | undefined>(undefined);
  if (focus !== undefined && focus.seq !== handled && ids.includes(focus.id)) {
    setHandled(focus.seq);
    setHighlighted(focus.id);
    window.anchorAt(focus.id);
  }
  useEffect(() => {
    if (highlighted === undefined) return;
    const timer = setTimeout(() => setHighlighted(undefined), HIGHLIGHT_MS);
    return () => clearTimeout(timer);
  }, [highlighted]);
  return highlighted;
}
