import { belongsToView, bySortOrder } from './rules';
import type { ScrumState } from './scrumStore';
import type { Task } from './types';

export function failureMessage(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : 'Please try again.';
}

/**
 * The state the store's parts share: its snapshot, who is told of changes, and the counters that
 * mark a reply as stale. Every change of board, reload or view counts up; a reply of an older
 * count is dropped.
 */
export function createStoreCore(
  initial: ScrumState,
  alert: (title: string, message: string) => void,
) {
  let state = initial;
  const subscribers = new Set<() => void>();
  const generation = { sprints: 0, tasks: 0 };

  return {
    state: () => state,
    generation,
    set: (changes: Partial<ScrumState>) => {
      state = { ...state, ...changes };
      subscribers.forEach((subscriber) => subscriber());
    },
    subscribe: (subscriber: () => void) => {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },
    fail: (title: string) => (failure: unknown) => alert(title, failureMessage(failure)),
    /** The tasks that belong to the current view, by sort order. */
    inView: (tasks: Task[]) => {
      const { view } = state;
      return bySortOrder(tasks.filter((task) => view !== null && belongsToView(task, view)));
    },
  };
}

export type StoreCore = ReturnType<typeof createStoreCore>;
