import { useEffect, useRef } from 'react';
import { useLocation } from 'react-router';
import { API_BASE } from '../config';
import { startTokenRefresh } from '../session/tokenRefresh';
import { reportPageView, startHeartbeat } from './reports';

/** Shows nothing: logs page views, and runs the heartbeat and the token refresh. */
export function RouteTracker() {
  const { pathname } = useLocation();
  const lastReported = useRef<string | null>(null);

  useEffect(() => {
    if (pathname === lastReported.current) return;
    lastReported.current = pathname;
    reportPageView(API_BASE, pathname);
  }, [pathname]);

  useEffect(() => {
    const stopHeartbeat = startHeartbeat(API_BASE);
    const stopRefresh = startTokenRefresh(API_BASE);
    return () => {
      stopHeartbeat();
      stopRefresh();
    };
  }, []);

  return null;
}
