import { Search, X } from 'lucide-react';
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import type { Channel, Message, SearchResult } from '../types';
import { groupResults, shownOrder } from './searchGroups';
import { listenForSearchShortcut } from './searchShortcut';
import { optionId, SearchResults } from './SearchResults';
import { useMessageSearch } from './useMessageSearch';
import { useResultChannels } from './useResultChannels';
import './search.css';

interface Props {
  conversations: Channel[] | undefined;
  myId: string;
  /** The keyboard shortcut asked for the field: the list must be in view. */
  onSummon: () => void;
  /** Opens the result's conversation (when known) at its message. */
  onOpen: (message: Message, conversation: Channel | undefined) => void;
}

/** The search field of the list head and its results. */
export function MessageSearch({ conversations, myId, onSummon, onOpen }: Props) {
  const [text, setText] = useState('');
  const [open, setOpen] = useState(false);
  const [activeId, setActiveId] = useState<string | undefined>(undefined);
  const field = useRef<HTMLInputElement>(null);
  const listId = useId();
  const { query, state, loadMore } = useMessageSearch(text);
  const results = state.status === 'found' ? state.results : undefined;
  const groups = useMemo(() => groupResults(results ?? []), [results]);
  const order = useMemo(() => shownOrder(groups), [groups]);
  const active = order.find((result) => result.message.id === activeId);
  const groupIds = useMemo(() => groups.map((group) => group.channelId), [groups]);
  const channels = useResultChannels(conversations, groupIds);
  const shown = open && query !== '';

  useEffect(
    () =>
      listenForSearchShortcut(() => {
        onSummon();
        field.current?.focus();
        field.current?.select();
      }),
    [onSummon],
  );

  // The thread takes over: in the compact layout the list, field and all, slides away.
  const choose = (result: SearchResult) => {
    setOpen(false);
    field.current?.blur();
    const { channelId } = result.message;
    onOpen(
      result.message,
      channels.find((channel) => channel.id === channelId),
    );
  };

  const move = (step: 1 | -1) => {
    if (order.length === 0) return;
    const at = active === undefined ? (step === 1 ? -1 : 0) : order.indexOf(active);
    const next = order[(at + step + order.length) % order.length]!;
    setActiveId(next.message.id);
    document.getElementById(optionId(listId, next))?.scrollIntoView?.({ block: 'nearest' });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setOpen(true);
      move(event.key === 'ArrowDown' ? 1 : -1);
    } else if (event.key === 'Enter') {
      const chosen = active ?? order[0];
      if (shown && chosen !== undefined) {
        event.preventDefault();
        choose(chosen);
      }
    } else if (event.key === 'Escape' && shown) {
      event.preventDefault();
      event.stopPropagation();
      setOpen(false);
    }
  };

  return (
    <div className="chat-search" role="search">
      <Search size={14} aria-hidden className="chat-search-icon" />
      <input
        ref={field}
        type="search"
        role="combobox"
        aria-label="Search chat"
        aria-expanded={shown && order.length > 0}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={shown && active ? optionId(listId, active) : undefined}
        placeholder="Search messages"
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          setActiveId(undefined);
          setOpen(true);
        }}
        onFocus={() => setOpen(true)}
        onBlur={() => setOpen(false)}
        onKeyDown={onKeyDown}
      />
      {text !== '' && (
        <button
          type="button"
          className="chat-search-clear"
          aria-label="Clear search"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => {
            setText('');
            field.current?.focus();
          }}
        >
          <X size={14} aria-hidden />
        </button>
      )}
      {shown && (
        <SearchResults
          id={listId}
          query={query}
          state={state}
          groups={groups}
          active={active}
          conversations={channels}
          myId={myId}
          onOpen={choose}
          onHover={(result) => setActiveId(result.message.id)}
          onMore={loadMore}
        />
      )}
    </div>
  );
}
