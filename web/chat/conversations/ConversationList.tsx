import { Archive, ArchiveRestore, Plus, Users, X } from 'lucide-react';
import { useRef, type ReactNode } from 'react';
import { PageTourButton } from '../../core/tours/TourButtons';
import { CHAT_PAGE_TOUR } from '../../core/tours/tours';
import { Spinner } from '../../core/ui/Spinner';
import { IconButton } from '../IconButton';
import type { Channel } from '../types';
import type { ConversationsState } from './useConversations';
import { ConversationRow, ROW_HEIGHT_PX } from './ConversationRow';
import { useVisibleRows } from './useVisibleRows';

interface Props {
  state: ConversationsState;
  myId: string;
  onNew: () => void;
  /** The message search, shown in the head. */
  search: ReactNode;
}

/** The list column; in the compact layout a drawer over the thread. */
export function ConversationList({ state, myId, onNew, search }: Props) {
  const { archived, drawerOpen, setDrawerOpen } = state;
  return (
    <>
      <div
        className={drawerOpen ? 'chat-drawer-backdrop open' : 'chat-drawer-backdrop'}
        onClick={() => setDrawerOpen(false)}
        aria-hidden="true"
      />
      <aside className={drawerOpen ? 'chat-list open' : 'chat-list'} aria-label="Conversations">
        <div className="chat-list-head">
          <h1>Chat</h1>
          <PageTourButton tourId={CHAT_PAGE_TOUR.id} />
          <button type="button" className="chat-new" data-tour="chat-new" onClick={onNew}>
            <Plus size={16} aria-hidden />
            New
          </button>
          <IconButton
            label="Close"
            icon={X}
            className="chat-drawer-close"
            onClick={() => setDrawerOpen(false)}
          />
          {search}
        </div>
        <button
          type="button"
          className="chat-archive-toggle"
          onClick={() => state.setArchived(!archived)}
        >
          {archived ? <ArchiveRestore size={16} aria-hidden /> : <Archive size={16} aria-hidden />}
          {archived ? 'Back to conversations' : 'Show archived groups'}
        </button>
        <ListBody state={state} myId={myId} />
      </aside>
    </>
  );
}

function ListBody({ state, myId }: { state: ConversationsState; myId: string }) {
  const { conversations } = state;
  if (conversations === undefined) {
    return (
      <div className="chat-list-empty">
        <Spinner />
      </div>
    );
  }
  if (conversations.length === 0) {
    return (
      <div className="chat-list-empty">
        <Users size={28} aria-hidden />
        <p>{state.archived ? 'No archived groups.' : 'No conversations yet — start one above.'}</p>
      </div>
    );
  }
  return <Rows state={state} myId={myId} conversations={conversations} />;
}

function Rows({
  state,
  myId,
  conversations,
}: {
  state: ConversationsState;
  myId: string;
  conversations: Channel[];
}) {
  const scroller = useRef<HTMLUListElement>(null);
  const { first, last, padTop, padBottom } = useVisibleRows(
    scroller,
    conversations.length,
    ROW_HEIGHT_PX,
  );
  return (
    <ul
      ref={scroller}
      className="chat-rows"
      style={{ paddingTop: padTop, paddingBottom: padBottom }}
    >
      {conversations.slice(first, last).map((channel) => (
        <ConversationRow
          key={channel.id}
          channel={channel}
          myId={myId}
          selected={channel.id === state.selectedId}
          onSelect={state.select}
        />
      ))}
    </ul>
  );
}
