const SEARCH_KEYS = new Set(['k', 'f']);

/** Control-K or Control-F (Command on a Mac keyboard) anywhere on the page goes to search. */
export function listenForSearchShortcut(focus: () => void): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
    if (!SEARCH_KEYS.has(event.key.toLowerCase())) return;
    event.preventDefault();
    focus();
  };
  document.addEventListener('keydown', onKeyDown);
  return () => document.removeEventListener('keydown', onKeyDown);
}
