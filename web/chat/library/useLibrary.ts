import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../ChatModal';
import { chatApi, type LibraryQuery } from '../chatApi';
import type { LibraryItem } from '../types';
import { appendPage, withoutFile } from './libraryItems';

export type LibraryFilter = 'image' | 'file' | undefined;

const LOAD_FAILED = 'Failed to load the library.';

/**
 * The Library's list: the first page for the filter and search, later pages by "Load more".
 * Only the newest load may write; older replies and failures are dropped.
 */
export function useLibrary(filter: LibraryFilter, search: string) {
  const [items, setItems] = useState<LibraryItem[] | undefined>(undefined);
  const [hasMore, setHasMore] = useState(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const generation = useRef(0);

  const load = useCallback(
    (cursor?: string): Promise<void> => {
      const mine = ++generation.current;
      const query: LibraryQuery = {
        ...(filter ? { kind: filter } : {}),
        ...(search !== '' ? { q: search } : {}),
        ...(cursor !== undefined ? { before: cursor } : {}),
      };
      return chatApi.library.list(query).then(
        (page) => {
          if (mine !== generation.current) return;
          setItems((current) =>
            cursor === undefined || current === undefined
              ? page.items
              : appendPage(current, page.items),
          );
          setHasMore(page.hasMore);
        },
        (failure: unknown) => {
          if (mine === generation.current) setError(failureText(failure, LOAD_FAILED));
        },
      );
    },
    [filter, search],
  );

  // A new filter or search starts from an empty list with a spinner.
  const query = `${filter ?? ''}|${search}`;
  const [shownFor, setShownFor] = useState(query);
  if (shownFor !== query) {
    setShownFor(query);
    setError(null);
    setItems(undefined);
    setHasMore(false);
  }
  useEffect(() => {
    void load();
  }, [load]);

  const reload = useCallback(() => {
    setError(null);
    void load();
  }, [load]);

  const loadMore = useCallback(async () => {
    const last = items?.at(-1);
    if (last === undefined) return;
    setLoadingMore(true);
    setError(null);
    try {
      await load(last.createdAt);
    } finally {
      setLoadingMore(false);
    }
  }, [items, load]);

  const removeFile = useCallback((fileUrl: string) => {
    setItems((current) => current && withoutFile(current, fileUrl));
  }, []);

  return { items, hasMore, loadingMore, error, reload, loadMore, removeFile };
}
