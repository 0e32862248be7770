// Time and divider labels in the user's locale. `locale` is left undefined in the app so the
// runtime's own locale applies; tests pin it.

const DAY_MS = 86_400_000;

export function timeLabel(date: Date, locale?: string): string {
  return date.toLocaleTimeString(locale, { hour: '2-digit', minute: '2-digit' });
}

function localMidnight(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** Whole local days from the message's day to today; negative for a future day. */
function daysAgo(date: Date, now: Date): number {
  // Rounding absorbs the 23- and 25-hour days around daylight-saving changes.
  return Math.round((localMidnight(now) - localMidnight(date)) / DAY_MS);
}

export function dividerLabel(date: Date, now: Date, locale?: string): string {
  const time = timeLabel(date, locale);
  const days = daysAgo(date, now);
  if (days === 0) return `Today ${time}`;
  if (days === 1) return `Yesterday ${time}`;
  if (days >= 2 && days <= 6) {
    return `${date.toLocaleDateString(locale, { weekday: 'short' })} ${time}`;
  }
  const sameYear = date.getFullYear() === now.getFullYear();
  const day = date.toLocaleDateString(locale, {
    month: 'short',
    day: 'numeric',
    ...(sameYear ? {} : { year: 'numeric' }),
  });
  return `${day}, ${time}`;
}
