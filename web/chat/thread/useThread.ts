import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { reportFailure } from '../../core/reportFailure';
import { markRead } from '../channels/channels';
import { chatApi } from '../chatApi';
import { applyThreadEvent, threadFromReply, type ThreadMessages } from '../threadEvents';
import type { LiveEvent } from '../types';

/**
 * The open thread: its messages, the one message being edited and the selection mode.
 * A reply for a conversation that is no longer selected is dropped.
 */
export function useThread(
  selectedId: string | undefined,
  myId: string,
  clearUnread: (id: string) => void,
) {
  const [messages, setMessages] = useState<ThreadMessages>(undefined);
  const [editingId, setEditingId] = useState<string | undefined>(undefined);
  const [selecting, setSelecting] = useState(false);
  const [rawPicked, setRawPicked] = useState<string[]>([]);
  // The position in the thread's image list of the picture the image viewer shows.
  const [viewerIndex, setViewerIndex] = useState<number | undefined>(undefined);
  const selectedRef = useRef(selectedId);
  // The live events seen by each thread request still in flight.
  const missedByLoads = useRef(new Set<LiveEvent[]>());

  const loadLatest = useCallback((channelId: string) => {
    const missed: LiveEvent[] = [];
    missedByLoads.current.add(missed);
    chatApi.messages.list(channelId).then(
      (reply) => {
        missedByLoads.current.delete(missed);
        if (selectedRef.current === channelId)
          setMessages(threadFromReply(reply, missed, channelId));
      },
      // A failed load leaves what the thread showed; nothing is retried.
      (error: unknown) => {
        missedByLoads.current.delete(missed);
        reportFailure('Loading the thread')(error);
      },
    );
  }, []);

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
    loadLatest(selectedId);
    void markRead(selectedId);
    clearUnread(selectedId);
  }, [selectedId, loadLatest, clearUnread]);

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

  const applyEvent = useCallback((event: LiveEvent) => {
    for (const missed of missedByLoads.current) missed.push(event);
    setMessages((current) => applyThreadEvent(current, event, selectedRef.current));
  }, []);

  const reloadLatest = useCallback(() => {
    if (selectedRef.current !== undefined) loadLatest(selectedRef.current);
  }, [loadLatest]);

  const removeMessages = useCallback((ids: readonly string[]) => {
    const gone = new Set(ids);
    setMessages((current) => current?.filter((message) => !gone.has(message.id)));
  }, []);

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
