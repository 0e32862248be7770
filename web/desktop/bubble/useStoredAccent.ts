import { useSyncExternalStore } from 'react';
import { storedTheme, THEME_STORAGE_KEY } from '../../core/themes/themes';

// The main window stores the theme; this window learns of it by `storage` events, and
// rereads whenever it is shown again in case an event was missed while hidden.
function subscribe(changed: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === THEME_STORAGE_KEY || event.key === null) changed();
  };
  window.addEventListener('storage', onStorage);
  document.addEventListener('visibilitychange', changed);
  return () => {
    window.removeEventListener('storage', onStorage);
    document.removeEventListener('visibilitychange', changed);
  };
}

function storedAccent(): string {
  return storedTheme().dot;
}

/** The accent dot of the theme the main window stored. */
export function useStoredAccent(): string {
  return useSyncExternalStore(subscribe, storedAccent);
}
