import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { SearchResult } from '../types';

// Typing settles for this long before the service is asked.
const TYPING_PAUSE_MS = 250;

export type SearchState =
  | { status: 'idle' }
  | { status: 'searching' }
  | { status: 'found'; results: SearchResult[]; hasMore: boolean; loadingMore: boolean }
  | { status: 'failed'; failure: string };

/**
 * Searches the person's messages for what they type, a moment after they stop typing, and
 * pages on request. A reply to an earlier text than the one now typed is dropped.
 */
export function useMessageSearch(text: string) {
  // What the service answered, and for which text.
  const [answer, setAnswer] = useState<{ query: string; state: SearchState }>({
    query: '',
    state: { status: 'idle' },
  });
  const generation = useRef(0);
  const query = text.trim();
  const state: SearchState =
    query === ''
      ? { status: 'idle' }
      : answer.query === query
        ? answer.state
        : { status: 'searching' };
  const setState = useCallback((next: SearchState) => setAnswer({ query, state: next }), [query]);

  useEffect(() => {
    generation.current += 1;
    const current = generation.current;
    if (query === '') return;
    const timer = setTimeout(() => {
      chatApi.search.messages({ q: query }).then(
        (page) => {
          if (current === generation.current)
            setState({ status: 'found', ...page, loadingMore: false });
        },
        (error: unknown) => {
          if (current === generation.current)
            setState({ status: 'failed', failure: failureText(error, 'Please try again.') });
        },
      );
    }, TYPING_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [query, setState]);

  const loadMore = useCallback(() => {
    const held = answer.state;
    if (answer.query !== query || held.status !== 'found' || !held.hasMore || held.loadingMore)
      return;
    const current = generation.current;
    setState({ ...held, loadingMore: true });
    const before = held.results[held.results.length - 1]?.message.id;
    chatApi.search.messages({ q: query, before }).then(
      (page) => {
        if (current === generation.current)
          setState({
            status: 'found',
            results: [...held.results, ...page.results],
            hasMore: page.hasMore,
            loadingMore: false,
          });
      },
      (error: unknown) => {
        if (current === generation.current)
          setState({ status: 'failed', failure: failureText(error, 'Please try again.') });
      },
    );
  }, [answer, query, setState]);

  return { query, state, loadMore };
}
