import { useEffect, useRef, useState } from 'react';
import { useDesktopEvent } from './bridge';
import { unreadCount } from './unreadCount';

const isShown = () => document.visibilityState === 'visible';

/**
 * The unread count to draw. While the page is hidden the count is only noted and drawn
 * when the page shows again: one of the bubble and the panel is always hidden, and
 * redrawing its animated button for every message of a long day piled up work in the web
 * process with nothing to show for it. `onRise` hears each rise drawn while shown.
 */
export function useShownUnread(onRise?: () => void): number {
  const [shown, setShown] = useState(0);
  const latest = useRef(0);
  const drawn = useRef(0);
  const rise = useRef(onRise);
  useEffect(() => {
    rise.current = onRise;
  });

  useDesktopEvent('unread', (payload) => {
    const count = unreadCount(payload);
    if (count === null) return;
    latest.current = count;
    if (!isShown()) return;
    if (count > drawn.current) rise.current?.();
    drawn.current = count;
    setShown(count);
  });

  useEffect(() => {
    const catchUp = () => {
      if (!isShown()) return;
      drawn.current = latest.current;
      setShown(latest.current);
    };
    document.addEventListener('visibilitychange', catchUp);
    return () => document.removeEventListener('visibilitychange', catchUp);
  }, []);

  return shown;
}
