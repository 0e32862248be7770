/** The count of an `unread` event, or null for a payload that is not a count. */
export function unreadCount(payload: unknown): number | null {
  return typeof payload === 'number' && Number.isInteger(payload) && payload >= 0 ? payload : null;
}
