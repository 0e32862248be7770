/** First letters of the first two words, upper-cased; "?" when there are none. */
export function initials(name: string): string {
  const words = name.trim().split(/\s+/);
  // Array.from keeps a letter outside the basic plane whole.
  const letters = words
    .slice(0, 2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}
