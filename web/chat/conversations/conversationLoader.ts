import type { Dispatch, SetStateAction } from 'react';
import { reportFailure } from '../../core/reportFailure';
import { chatApi } from '../chatApi';
import type { Channel } from '../types';
import { createListReloader } from './listReloader';

function initialChannelFromAddress(): string | undefined {
  return new URLSearchParams(window.location.search).get('channel') ?? undefined;
}

interface ListSetters {
  setConversations(list: Channel[]): void;
  setSelectedId: Dispatch<SetStateAction<string | undefined>>;
  setDrawerOpen(open: boolean): void;
}

/** Loads the list of the shown view (normal or archived) and applies each reply. */
export function createConversationLoader(set: ListSetters) {
  let archived = false;
  // Only the page's first applied reload may use the address's conversation.
  let initial = initialChannelFromAddress();

  const reloader = createListReloader<Channel[]>({
    fetchList: () => chatApi.channels.list(archived),
    // Nothing is retried: the next live event or action reloads the list.
    failed: reportFailure('Loading the conversation list'),
    apply: (reply, wanted) => {
      const fromAddress = initial;
      initial = undefined;
      set.setConversations(reply);
      const ids = new Set(reply.map((channel) => channel.id));
      const target =
        wanted ?? (fromAddress !== undefined && ids.has(fromAddress) ? fromAddress : undefined);
      if (target !== undefined) {
        set.setSelectedId(target);
        set.setDrawerOpen(false);
        return;
      }
      set.setSelectedId((current) =>
        current !== undefined && ids.has(current) ? current : reply[0]?.id,
      );
    },
  });

  return {
    reload: (selectId?: string) => reloader.reload(selectId),
    /** Later reloads fetch this view. */
    showArchived(next: boolean) {
      archived = next;
    },
  };
}
