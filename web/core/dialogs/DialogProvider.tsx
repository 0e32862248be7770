import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { DialogCard } from './DialogCard';
import { DialogContext } from './dialogContext';
import type { DialogRequest, DialogService, QueuedDialog } from './dialogTypes';
import './dialogs.css';

/** One dialog at a time: requests wait in the order they were made. */
export function DialogProvider({ children }: { children: ReactNode }) {
  const [queue, setQueue] = useState<QueuedDialog[]>([]);
  const nextId = useRef(0);

  const enqueue = useCallback((request: DialogRequest) => {
    const queued = { ...request, id: nextId.current++ };
    setQueue((pending) => [...pending, queued]);
  }, []);

  const service = useMemo<DialogService>(
    () => ({
      confirm: (options) =>
        new Promise((resolve) => enqueue({ kind: 'confirm', options, settle: resolve })),
      alert: (options) =>
        new Promise((resolve) => enqueue({ kind: 'alert', options, settle: resolve })),
      prompt: (options) =>
        new Promise((resolve) => enqueue({ kind: 'prompt', options, settle: resolve })),
    }),
    [enqueue],
  );

  // Removal by id, so a double press cannot settle the next dialog in line as well.
  const remove = useCallback((id: number) => {
    setQueue((pending) => pending.filter((dialog) => dialog.id !== id));
  }, []);

  const front = queue[0];
  return (
    <DialogContext.Provider value={service}>
      {children}
      {front && <DialogCard key={front.id} dialog={front} onSettled={remove} />}
    </DialogContext.Provider>
  );
}
