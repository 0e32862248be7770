import { useCallback, useRef, useState } from 'react';
import { chatApi } from '../chatApi';
import type { Channel } from '../types';

function initialChannelFromAddress(): string | undefined {
  return new URLSearchParams(window.location.search).get('channel') ?? undefined;
}

/**
 * The conversation list of the chat page, which conversation is selected, and the drawer
 * that holds the list in the compact layout.
 */
export function useConversations() {
  const [conversations, setConversations] = useState<Channel[] | undefined>(undefined);
  const [archived, setArchivedState] = useState(false);
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [drawerOpen, setDrawerOpen] = useState(true);
  // Only the page's first applied reload may use the address's conversation.
  const pendingInitial = useRef(initialChannelFromAddress());
  // A conversation asked for by a reload that a newer reload overtook is selected by the newer.
  const pendingSelect = useRef<string | undefined>(undefined);
  const archivedRef = useRef(archived);
  const generation = useRef(0);

  const reloadConversations = useCallback(async (selectId?: string) => {
    if (selectId !== undefined) pendingSelect.current = selectId;
    const mine = ++generation.current;
    let reply: Channel[];
    try {
      reply = await chatApi.channels.list(archivedRef.current);
    } catch {
      // The selection this reload was asked for goes with it, unless a newer reload runs.
      if (mine === generation.current) pendingSelect.current = undefined;
      return;
    }
    // A reload started later (or for the other view) has the fresher list.
    if (mine !== generation.current) return;
    const initial = pendingInitial.current;
    const wanted = pendingSelect.current;
    pendingInitial.current = undefined;
    pendingSelect.current = undefined;
    setConversations(reply);
    const ids = new Set(reply.map((channel) => channel.id));
    const target = wanted ?? (initial !== undefined && ids.has(initial) ? initial : undefined);
    if (target !== undefined) {
      setSelectedId(target);
      setDrawerOpen(false);
      return;
    }
    setSelectedId((current) =>
      current !== undefined && ids.has(current) ? current : reply[0]?.id,
    );
  }, []);

  const setArchived = useCallback(
    (next: boolean) => {
      archivedRef.current = next;
      setArchivedState(next);
      setSelectedId(undefined);
      void reloadConversations();
    },
    [reloadConversations],
  );

  // A restored group leaves the archived view; the normal list then shows it selected.
  const restoreGroup = useCallback(
    async (id: string) => {
      await chatApi.channels.update(id, { archived: false });
      archivedRef.current = false;
      setArchivedState(false);
      await reloadConversations(id);
    },
    [reloadConversations],
  );

  const select = useCallback((id: string) => {
    setSelectedId(id);
    setDrawerOpen(false);
  }, []);

  const clearUnread = useCallback((id: string) => {
    setConversations((list) =>
      list?.map((channel) => (channel.id === id ? { ...channel, unreadCount: 0 } : channel)),
    );
  }, []);

  const selected = conversations?.find((channel) => channel.id === selectedId);

  return {
    conversations,
    archived,
    setArchived,
    restoreGroup,
    selectedId,
    selected,
    select,
    clearUnread,
    reloadConversations,
    drawerOpen,
    setDrawerOpen,
  };
}

export type ConversationsState = ReturnType<typeof useConversations>;
