export interface ListReloaderDeps<T> {
  fetchList(): Promise<T>;
  /** Shows a reply; `selectId` is the conversation a reload it answers asked to select. */
  apply(reply: T, selectId: string | undefined): void;
  /** A failed fetch; the list keeps what it showed. */
  failed(error: unknown): void;
}

/**
 * Runs list reloads one at a time. Reloads asked for while one runs collapse into a single
 * follow-up that starts when the running one settles, so a burst of live events costs at
 * most two requests. Only the newest reply is shown.
 */
export function createListReloader<T>(deps: ListReloaderDeps<T>) {
  let running = false;
  let followUp: { settled: Promise<void>; settle: (done: Promise<void>) => void } | undefined;
  // A selection asked for by a reload stays wanted until a newer reply is shown.
  let pendingSelect: string | undefined;

  const fetchAndApply = async () => {
    let reply: T;
    try {
      reply = await deps.fetchList();
    } catch (error) {
      // The selection goes with the failed reload, unless the follow-up carries it.
      if (followUp === undefined) pendingSelect = undefined;
      deps.failed(error);
      return;
    }
    // The follow-up was asked for later (perhaps for the other view) and fetches afresh.
    if (followUp !== undefined) return;
    const selectId = pendingSelect;
    pendingSelect = undefined;
    deps.apply(reply, selectId);
  };

  const start = async (): Promise<void> => {
    running = true;
    try {
      await fetchAndApply();
    } finally {
      running = false;
      const next = followUp;
      followUp = undefined;
      next?.settle(start());
    }
  };

  return {
    /** Settles once a reply fetched after this call has been shown or has failed. */
    reload(selectId?: string): Promise<void> {
      if (selectId !== undefined) pendingSelect = selectId;
      if (!running) return start();
      if (followUp === undefined) {
        let settle!: (done: Promise<void>) => void;
        const settled = new Promise<void>((resolve) => {
          settle = resolve;
        });
        followUp = { settled, settle };
      }
      return followUp.settled;
    },
  };
}
