import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { markRead } from '../channels/channels';
import { useHistory } from './history/useHistory';

/**
 * The open thread: its loaded history, the one message being edited and the selection mode.
 */
export function useThread(
  selectedId: string | undefined,
  myId: string,
  clearUnread: (id: string) => void,
) {
  const selectedRef = useRef(selectedId);
  const history = useHistory(selectedRef);
  const { messages, setMessages, open, applyEvent } = history;
  const [editingId, setEditingId] = useState<string | undefined>(undefined);
  const [selecting, setSelecting] = useState(false);
  const [rawPicked, setRawPicked] = useState<string[]>([]);
  // The position in the thread's image list of the picture the image viewer shows.
  const [viewerIndex, setViewerIndex] = useState<number | undefined>(undefined);

  // A change of conversation leaves selection mode at once, before the thread loads.
  const [shownFor, setShownFor] = useState(selectedId);
  if (shownFor !== selectedId) {
    setShownFor(selectedId);
    setSelecting(false);
    setRawPicked([]);
    setViewerIndex(undefined);
    if (selectedId === undefined) setMessages(undefined);
  }

  useEffect(() => {
    selectedRef.current = selectedId;
    if (selectedId === undefined) return;
    open(selectedId);
    void markRead(selectedId);
    clearUnread(selectedId);
  }, [selectedId, open, clearUnread]);

  const selectable = useMemo(
    () =>
      (messages ?? []).filter((message) => message.author.id === myId).map((message) => message.id),
    [messages, myId],
  );

  // Picks whose messages went away no longer count.
  const picked = useMemo(
    () => rawPicked.filter((id) => selectable.includes(id)),
    [rawPicked, selectable],
  );

  const reloadLatest = useCallback(() => {
    if (selectedRef.current !== undefined) open(selectedRef.current);
  }, [open]);

  const removeMessages = useCallback(
    (ids: readonly string[]) => {
      const gone = new Set(ids);
      setMessages((current) => current?.filter((message) => !gone.has(message.id)));
    },
    [setMessages],
  );

  const startSelecting = useCallback(() => {
    setEditingId(undefined);
    setRawPicked([]);
    setSelecting(true);
  }, []);

  const stopSelecting = useCallback(() => {
    setSelecting(false);
    setRawPicked([]);
  }, []);

  const togglePick = useCallback((id: string) => {
    setRawPicked((current) =>
      current.includes(id) ? current.filter((pick) => pick !== id) : [...current, id],
    );
  }, []);

  const allPicked = selectable.length > 0 && selectable.every((id) => picked.includes(id));
  const toggleAll = useCallback(() => {
    setRawPicked(allPicked ? [] : selectable);
  }, [allPicked, selectable]);

  return {
    messages,
    bounds: history.bounds,
    loading: history.loading,
    focus: history.focus,
    newerArrived: history.newerArrived,
    loadOlder: history.loadOlder,
    loadNewer: history.loadNewer,
    openAt: history.openAt,
    catchUp: history.catchUp,
    setReaderAtEnd: history.setReaderAtEnd,
    applyEvent,
    reloadLatest,
    removeMessages,
    editingId,
    setEditingId,
    selecting,
    startSelecting,
    stopSelecting,
    picked,
    togglePick,
    toggleAll,
    allPicked,
    selectable,
    viewerIndex,
    setViewerIndex,
  };
}

export type ThreadState = ReturnType<typeof useThread>;
