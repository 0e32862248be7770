import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { chatApi } from '../chatApi';
import type { ChannelView } from '../channelStore';
import { channelStore } from '../channels/channels';
import { createSelectionFollower } from './selectionFollower';

const { reload: reloadConversations, clearUnread } = channelStore;

/**
 * The chat page's view of the channel store: the shown list (normal or archived), which
 * conversation is selected, and the drawer that holds the list in the compact layout.
 */
export function useConversations() {
  const view = useSyncExternalStore(channelStore.subscribe, channelStore.shownView);
  const conversations = useSyncExternalStore(channelStore.subscribe, channelStore.shownList);
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [drawerOpen, setDrawerOpen] = useState(true);

  useEffect(() => {
    const stop = channelStore.onListShown(
      createSelectionFollower({ shownView: channelStore.shownView, setSelectedId, setDrawerOpen }),
    );
    // The page opens on the normal list and stops the archived groups' fetches when it goes.
    return () => {
      stop();
      channelStore.showArchived(false);
    };
  }, []);

  const setArchived = useCallback((next: boolean) => {
    channelStore.showArchived(next);
    setSelectedId(undefined);
    void reloadConversations();
  }, []);

  // A restored group leaves the archived view; the normal list then shows it selected.
  const restoreGroup = useCallback(async (id: string) => {
    await chatApi.channels.update(id, { archived: false });
    channelStore.showArchived(false);
    await reloadConversations(id);
  }, []);

  const select = useCallback((id: string) => {
    setSelectedId(id);
    setDrawerOpen(false);
  }, []);

  /** Selects a conversation of either view, showing its view first when another is shown. */
  const selectIn = useCallback(
    (view: ChannelView, id: string) => {
      if (channelStore.shownView() === view) {
        select(id);
        return;
      }
      channelStore.showArchived(view === 'archived');
      setSelectedId(undefined);
      void reloadConversations(id);
    },
    [select],
  );

  const selected = conversations?.find((channel) => channel.id === selectedId);

  return {
    conversations,
    archived: view === 'archived',
    setArchived,
    restoreGroup,
    selectedId,
    selected,
    select,
    selectIn,
    clearUnread,
    reloadConversations,
    drawerOpen,
    setDrawerOpen,
  };
}

export type ConversationsState = ReturnType<typeof useConversations>;
