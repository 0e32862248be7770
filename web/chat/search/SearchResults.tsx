import { Paperclip } from 'lucide-react';
import { Spinner } from '../../core/ui/Spinner';
import { conversationName } from '../naming';
import { dividerLabel } from '../timeLabels';
import type { Channel, SearchResult } from '../types';
import { excerpt } from './markRanges';
import { MarkedText } from './MarkedText';
import type { ResultGroup } from './searchGroups';
import type { SearchState } from './useMessageSearch';

// A result shows about this much of a long message, around its first match.
const EXCERPT_CHARS = 160;

interface Props {
  id: string;
  query: string;
  state: SearchState;
  groups: ResultGroup[];
  active: SearchResult | undefined;
  conversations: Channel[] | undefined;
  myId: string;
  onOpen: (result: SearchResult) => void;
  onHover: (result: SearchResult) => void;
  onMore: () => void;
}

export function optionId(listId: string, result: SearchResult): string {
  return `${listId}-${result.message.id}`;
}

/** The panel under the search field: results grouped by conversation, or why there are none. */
export function SearchResults(props: Props) {
  const { state, query } = props;
  if (state.status === 'idle') return null;
  return (
    <div className="chat-search-panel">
      {state.status === 'searching' && (
        <div className="chat-search-note">
          <Spinner />
        </div>
      )}
      {state.status === 'failed' && (
        <p className="chat-search-note" role="alert">
          Couldn’t search your messages. {state.failure}
        </p>
      )}
      {state.status === 'found' && state.results.length === 0 && (
        <p className="chat-search-note" role="status">
          No messages match “{query}”.
        </p>
      )}
      {state.status === 'found' && state.results.length > 0 && (
        <>
          <ResultList {...props} />
          {state.hasMore && (
            <button
              type="button"
              className="chat-search-more"
              disabled={state.loadingMore}
              onMouseDown={(event) => event.preventDefault()}
              onClick={props.onMore}
            >
              {state.loadingMore ? 'Loading…' : 'More results'}
            </button>
          )}
        </>
      )}
    </div>
  );
}

function ResultList({ id, groups, active, conversations, myId, onOpen, onHover }: Props) {
  const now = new Date();
  return (
    <div id={id} role="listbox" aria-label="Search results" className="chat-search-results">
      {groups.map((group) => {
        const channel = conversations?.find((candidate) => candidate.id === group.channelId);
        const name = channel ? conversationName(channel, myId) : 'Conversation';
        return (
          <div key={group.channelId} role="group" aria-label={name}>
            <div className="chat-search-group" aria-hidden>
              {name}
            </div>
            {group.results.map((result) => (
              <ResultRow
                key={result.message.id}
                id={optionId(id, result)}
                result={result}
                selected={result === active}
                now={now}
                onOpen={onOpen}
                onHover={onHover}
              />
            ))}
          </div>
        );
      })}
    </div>
  );
}

interface RowProps {
  id: string;
  result: SearchResult;
  selected: boolean;
  now: Date;
  onOpen: (result: SearchResult) => void;
  onHover: (result: SearchResult) => void;
}

function ResultRow({ id, result, selected, now, onOpen, onHover }: RowProps) {
  const { message } = result;
  const shown = excerpt(message.body ?? '', result.ranges, EXCERPT_CHARS);
  return (
    <div
      id={id}
      role="option"
      aria-selected={selected}
      className={selected ? 'chat-search-result active' : 'chat-search-result'}
      // The field keeps the focus: a press on a result must not blur it first.
      onMouseDown={(event) => event.preventDefault()}
      onMouseMove={() => onHover(result)}
      onClick={() => onOpen(result)}
    >
      <div className="chat-search-result-head">
        <span className="chat-search-sender">{message.author.fullName}</span>
        <time dateTime={message.createdAt}>{dividerLabel(new Date(message.createdAt), now)}</time>
      </div>
      {shown.text !== '' && (
        <p className="chat-search-text">
          <MarkedText text={shown.text} ranges={shown.ranges} />
        </p>
      )}
      {message.attachments.map((attachment) => (
        <p key={attachment.id} className="chat-search-file">
          <Paperclip size={12} aria-hidden />
          {attachment.fileName}
        </p>
      ))}
    </div>
  );
}
