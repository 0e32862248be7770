import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { reportFailure } from '../../../core/reportFailure';
import { chatApi } from '../../chatApi';
import { applyThreadEvent, type ThreadMessages } from '../../threadEvents';
import type { LiveEvent, Message } from '../../types';
import {
  aroundMessage,
  LATEST_BOUNDS,
  replayMissed,
  withNewerPage,
  withOlderPage,
  type HistoryBounds,
} from './historyPages';

/** A message to bring into view and mark for a moment; `seq` tells one request from the next. */
export interface ThreadFocus {
  id: string;
  seq: number;
}

export type HistoryLoading = 'older' | 'newer' | undefined;

/**
 * The loaded part of the open conversation's history: the latest page when it opens, or the
 * pages around a message it was opened at, grown by a page at either end on request. Live
 * events seen while a page was requested are replayed onto it, and a reply that belongs to a
 * conversation or an opening since left behind is dropped.
 */
export function useHistory(selectedRef: RefObject<string | undefined>) {
  const [messages, setMessages] = useState<ThreadMessages>(undefined);
  const [bounds, setBounds] = useState<HistoryBounds>(LATEST_BOUNDS);
  const [loading, setLoading] = useState<HistoryLoading>(undefined);
  const [focus, setFocus] = useState<ThreadFocus | undefined>(undefined);
  // A live message came for a thread that does not reach the latest message.
  const [newerArrived, setNewerArrived] = useState(false);
  const messagesRef = useRef(messages);
  const boundsRef = useRef(bounds);
  const loadingRef = useRef(loading);
  const generation = useRef(0);
  const missedByLoads = useRef(new Set<LiveEvent[]>());
  // A message a search result asked to open, kept until its conversation is opened.
  const pendingFocus = useRef<Message | undefined>(undefined);
  const focusSeq = useRef(0);

  useEffect(() => {
    messagesRef.current = messages;
    boundsRef.current = bounds;
    loadingRef.current = loading;
  }, [messages, bounds, loading]);

  const request = useCallback(
    <T>(
      what: string,
      channelId: string,
      reply: Promise<T>,
      apply: (value: T, missed: readonly LiveEvent[]) => void,
    ) => {
      const missed: LiveEvent[] = [];
      missedByLoads.current.add(missed);
      const current = generation.current;
      const stillWanted = () => current === generation.current && selectedRef.current === channelId;
      reply.then(
        (value) => {
          missedByLoads.current.delete(missed);
          if (stillWanted()) apply(value, missed);
        },
        // A failed load leaves what the thread showed; scrolling to its edge again retries.
        (error: unknown) => {
          missedByLoads.current.delete(missed);
          if (stillWanted()) setLoading(undefined);
          reportFailure(what)(error);
        },
      );
    },
    [selectedRef],
  );

  const show = useCallback((thread: Message[], next: HistoryBounds) => {
    boundsRef.current = next;
    setBounds(next);
    setMessages(thread);
    setLoading(undefined);
    setNewerArrived(false);
  }, []);

  /** Opens a conversation: at the message asked for, or at its latest page. */
  const open = useCallback(
    (channelId: string) => {
      generation.current += 1;
      setLoading(undefined);
      const target = pendingFocus.current;
      pendingFocus.current = undefined;
      if (target === undefined || target.channelId !== channelId) {
        setFocus(undefined);
        request(
          'Loading the thread',
          channelId,
          chatApi.messages.page(channelId),
          (page, missed) => {
            const next = { hasOlder: page.hasMore, hasNewer: false };
            show(replayMissed(page.messages, missed, channelId, next), next);
          },
        );
        return;
      }
      focusSeq.current += 1;
      setFocus({ id: target.id, seq: focusSeq.current });
      const pages = Promise.all([
        chatApi.messages.page(channelId, { before: target.id }),
        chatApi.messages.page(channelId, { after: target.id }),
      ]);
      request('Loading the thread', channelId, pages, ([older, newer], missed) => {
        const next = { hasOlder: older.hasMore, hasNewer: newer.hasMore };
        show(
          replayMissed(
            aroundMessage(older.messages, target, newer.messages),
            missed,
            channelId,
            next,
          ),
          next,
        );
      });
    },
    [request, show],
  );

  /**
   * Asks for the thread to open at a message. The caller selects its conversation; when that
   * conversation is open already, the thread moves there at once.
   */
  const openAt = useCallback(
    (message: Message) => {
      pendingFocus.current = message;
      if (selectedRef.current === message.channelId) open(message.channelId);
    },
    [open, selectedRef],
  );

  const loadPage = useCallback(
    (edge: 'older' | 'newer') => {
      const channelId = selectedRef.current;
      const loaded = messagesRef.current;
      const more = edge === 'older' ? boundsRef.current.hasOlder : boundsRef.current.hasNewer;
      if (channelId === undefined || !loaded?.length || !more || loadingRef.current) return;
      loadingRef.current = edge;
      setLoading(edge);
      const cursor =
        edge === 'older' ? { before: loaded[0]!.id } : { after: loaded[loaded.length - 1]!.id };
      request(
        edge === 'older' ? 'Loading earlier messages' : 'Loading later messages',
        channelId,
        chatApi.messages.page(channelId, cursor),
        (page, missed) => {
          const next =
            edge === 'older'
              ? { ...boundsRef.current, hasOlder: page.hasMore }
              : { ...boundsRef.current, hasNewer: page.hasMore };
          const merge = edge === 'older' ? withOlderPage : withNewerPage;
          boundsRef.current = next;
          setBounds(next);
          setMessages((current) =>
            replayMissed(merge(current ?? [], page.messages), missed, channelId, next),
          );
          setLoading(undefined);
        },
      );
    },
    [request, selectedRef],
  );

  // Whether the reader is at the end of the thread as the list last drew it.
  const readerAtEnd = useRef(true);
  const setReaderAtEnd = useCallback((atEnd: boolean) => {
    readerAtEnd.current = atEnd;
  }, []);

  /**
   * Catches up after the live connection came back: what is loaded stays, and the messages
   * posted meanwhile follow the last one loaded. A reader at the end who missed more than a
   * page goes to the latest page instead.
   */
  const catchUp = useCallback(() => {
    const channelId = selectedRef.current;
    if (channelId === undefined) return;
    const loaded = messagesRef.current;
    if (!loaded?.length) {
      open(channelId);
      return;
    }
    // A thread that ends before the latest message gets the missed ones with its later pages.
    if (boundsRef.current.hasNewer) return;
    const cursor = { after: loaded[loaded.length - 1]!.id };
    request(
      'Catching up the thread',
      channelId,
      chatApi.messages.page(channelId, cursor),
      (page, missed) => {
        if (page.hasMore && readerAtEnd.current) {
          open(channelId);
          return;
        }
        const next = { ...boundsRef.current, hasNewer: page.hasMore };
        boundsRef.current = next;
        setBounds(next);
        setMessages((current) =>
          replayMissed(withNewerPage(current ?? [], page.messages), missed, channelId, next),
        );
        if (page.hasMore) setNewerArrived(true);
      },
    );
  }, [open, request, selectedRef]);

  const loadOlder = useCallback(() => loadPage('older'), [loadPage]);
  const loadNewer = useCallback(() => loadPage('newer'), [loadPage]);

  const applyEvent = useCallback(
    (event: LiveEvent) => {
      for (const missed of missedByLoads.current) missed.push(event);
      // A thread that does not reach the latest message gets new ones with its last page.
      if (event.type === 'message' && boundsRef.current.hasNewer) {
        if ((event.data as Message).channelId === selectedRef.current) setNewerArrived(true);
        return;
      }
      setMessages((current) => applyThreadEvent(current, event, selectedRef.current));
    },
    [selectedRef],
  );

  return {
    messages,
    setMessages,
    bounds,
    loading,
    focus,
    newerArrived,
    open,
    openAt,
    loadOlder,
    loadNewer,
    catchUp,
    setReaderAtEnd,
    applyEvent,
  };
}
