import type { ThreadState } from '../../web/chat/thread/useThread';
import type { Message } from '../../web/chat/types';

const noop = () => undefined;

/** A thread that holds `messages` and does nothing when asked to change. */
export function threadState(messages: Message[]): ThreadState {
  return {
    messages,
    bounds: { hasOlder: false, hasNewer: false },
    loading: undefined,
    focus: undefined,
    newerArrived: false,
    loadOlder: noop,
    loadNewer: noop,
    openAt: noop,
    catchUp: noop,
    setReaderAtEnd: noop,
    applyEvent: noop,
    reloadLatest: noop,
    removeMessages: noop,
    editingId: undefined,
    setEditingId: noop,
    selecting: false,
    startSelecting: noop,
    stopSelecting: noop,
    picked: [],
    togglePick: noop,
    toggleAll: noop,
    allPicked: false,
    selectable: [],
    viewerIndex: undefined,
    setViewerIndex: noop,
  };
}
