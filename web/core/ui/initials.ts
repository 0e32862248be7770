/** First letters of the first two words, upper-cased; "?" when there are none. */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/);
  const letters = (words[0]?.charAt(0) ?? '') + (words[1]?.charAt(0) ?? '');
  return letters.toUpperCase() || '?';
}
