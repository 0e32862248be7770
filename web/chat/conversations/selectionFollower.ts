import type { Dispatch, SetStateAction } from 'react';
import type { ChannelView, ListShown } from '../channelStore';

function initialChannelFromAddress(): string | undefined {
  return new URLSearchParams(window.location.search).get('channel') ?? undefined;
}

interface SelectionSetters {
  /** The view the page shows; replies for the other one change nothing here. */
  shownView(): ChannelView;
  setSelectedId: Dispatch<SetStateAction<string | undefined>>;
  setDrawerOpen(open: boolean): void;
}

/**
 * Keeps the page's selection right for each list reply shown: the conversation a reload
 * asked for, else the address's, else the current one while it is listed, else the first.
 */
export function createSelectionFollower(set: SelectionSetters): ListShown {
  // Only the page's first reply shown may use the address's conversation.
  let initial = initialChannelFromAddress();
  return (view, list, wanted) => {
    if (view !== set.shownView()) return;
    const fromAddress = initial;
    initial = undefined;
    const ids = new Set(list.map((channel) => channel.id));
    const target =
      wanted ?? (fromAddress !== undefined && ids.has(fromAddress) ? fromAddress : undefined);
    if (target !== undefined) {
      set.setSelectedId(target);
      set.setDrawerOpen(false);
      return;
    }
    set.setSelectedId((current) =>
      current !== undefined && ids.has(current) ? current : list[0]?.id,
    );
  };
}
