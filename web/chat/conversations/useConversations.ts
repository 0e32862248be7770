import { useCallback, useState } from 'react';
import { chatApi } from '../chatApi';
import { createConversationLoader } from './conversationLoader';
import type { Channel } from '../types';

/**
 * The conversation list of the chat page, which conversation is selected, and the drawer
 * that holds the list in the compact layout.
 */
export function useConversations() {
  const [conversations, setConversations] = useState<Channel[] | undefined>(undefined);
  const [archived, setArchivedState] = useState(false);
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [drawerOpen, setDrawerOpen] = useState(true);
  const [loader] = useState(() =>
    createConversationLoader({ setConversations, setSelectedId, setDrawerOpen }),
  );
  const reloadConversations = loader.reload;

  const setArchived = useCallback(
    (next: boolean) => {
      loader.showArchived(next);
      setArchivedState(next);
      setSelectedId(undefined);
      void reloadConversations();
    },
    [loader, reloadConversations],
  );

  // A restored group leaves the archived view; the normal list then shows it selected.
  const restoreGroup = useCallback(
    async (id: string) => {
      await chatApi.channels.update(id, { archived: false });
      loader.showArchived(false);
      setArchivedState(false);
      await reloadConversations(id);
    },
    [loader, reloadConversations],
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
