import { useEffect, useRef } from 'react';
import { subscribeLive, type LiveListener } from './liveConnection';

/** Subscribes while the component is shown, always calling its latest handler. */
export function useLiveEvents(handler: LiveListener): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => subscribeLive((event) => latest.current(event)), []);
}
