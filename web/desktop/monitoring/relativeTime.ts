/** "never", "{s}s ago", "{m}m ago" or "{h}h ago" for a stored time, as the Settings card shows it. */
export function relativeTime(at: string | null, now: number): string {
  if (at === null) return 'never';
  const time = Date.parse(at);
  if (Number.isNaN(time)) return 'never';
  const seconds = Math.max(0, Math.round((now - time) / 1000));
  if (seconds < 60) return `${seconds}s ago`;
  if (seconds < 3600) return `${Math.round(seconds / 60)}m ago`;
  return `${Math.round(seconds / 3600)}h ago`;
}
