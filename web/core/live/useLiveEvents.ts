import { useEffect, useRef } from 'react';
import type { LiveListener } from './liveConnection';
import { subscribeLive } from './liveDispatcher';

/**
 * A view's handler of live events, called after the data modules have taken each event. It
 * subscribes while the component is shown and always calls its latest handler.
 */
export function useLiveEvents(handler: LiveListener): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => subscribeLive('view', (event) => latest.current(event)), []);
}
