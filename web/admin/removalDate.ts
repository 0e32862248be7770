const DAY_MS = 86_400_000;

/** The earliest date a removal can be scheduled for: tomorrow's calendar date in UTC. */
export function earliestRemovalDate(now: number): string {
  return new Date(now + DAY_MS).toISOString().slice(0, 10);
}

/** The date field's value (YYYY-MM-DD) as the start of that day in UTC. */
export function scheduledFor(date: string): string {
  return `${date}T00:00:00.000Z`;
}
