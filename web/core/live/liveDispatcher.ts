import { openLiveConnection, type LiveEvent, type LiveListener } from './liveConnection';

/**
 * When a handler sees each event: the data modules first, so that every view reads data the
 * event has already updated.
 */
export type LiveStage = 'data' | 'view';

const STAGES: readonly LiveStage[] = ['data', 'view'];

const handlers: Record<LiveStage, Set<LiveListener>> = { data: new Set(), view: new Set() };
let closeConnection: (() => void) | null = null;

function handlerCount(): number {
  return handlers.data.size + handlers.view.size;
}

function dispatch(event: LiveEvent): void {
  for (const stage of STAGES) {
    // Each handler gets the event even when one before it fails.
    for (const handler of handlers[stage]) {
      try {
        handler(event);
      } catch (error) {
        console.error(`A live ${event.type} event handler failed`, error);
      }
    }
  }
}

/**
 * Hands every pushed event to `handler` at its stage; the one live connection stays open
 * while anyone listens. The returned function stops listening.
 */
export function subscribeLive(stage: LiveStage, handler: LiveListener): () => void {
  // A wrapper per call, so one function subscribed twice counts twice.
  const entry: LiveListener = (event) => handler(event);
  handlers[stage].add(entry);
  closeConnection ??= openLiveConnection(dispatch);
  return () => {
    if (!handlers[stage].delete(entry)) return;
    if (handlerCount() > 0) return;
    closeConnection?.();
    closeConnection = null;
  };
}
