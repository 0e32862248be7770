import { request } from '../api/request';
import { readToken, tokenExpired } from '../session/token';
import { reportFailure } from '../reportFailure';

const HEARTBEAT_INTERVAL_MS = 30_000;

// Reports go straight to the service, survive page unloads and never affect the session.
function report(apiBase: string, path: string, body?: unknown): void {
  void request(path, {
    base: apiBase,
    method: 'POST',
    body: { json: body },
    keepalive: true,
    unauthorized: 'refuse',
  }).catch(reportFailure(`Reporting ${path}`));
}

export function reportPageView(apiBase: string, path: string): void {
  report(apiBase, '/api/analytics/log', {
    event: 'page.view',
    category: 'navigation',
    resourceMeta: { path },
  });
}

/** Beats at once and every 30 s while a valid token is stored; returns the stop function. */
export function startHeartbeat(apiBase: string): () => void {
  const beat = () => {
    const token = readToken();
    if (token === null || tokenExpired(token)) return;
    report(apiBase, '/api/analytics/heartbeat');
  };
  beat();
  const interval = window.setInterval(beat, HEARTBEAT_INTERVAL_MS);
  return () => window.clearInterval(interval);
}
