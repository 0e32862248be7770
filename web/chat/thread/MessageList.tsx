import { Fragment, useEffect, useMemo, useRef } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import { layoutThread } from '../threadLayout';
import { dividerLabel } from '../timeLabels';
import { MessageRow } from './MessageRow';
import { useEndAnchor } from './useEndAnchor';
import type { ThreadState } from './useThread';

interface Props {
  thread: ThreadState;
  myId: string;
  /** An archived conversation: messages can be read, copied and one's own deleted, not edited. */
  readOnly: boolean;
}

export function MessageList({ thread, myId, readOnly }: Props) {
  const { messages } = thread;
  const end = useRef<HTMLDivElement>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useMemo(() => layoutThread(messages ?? []), [messages]);
  const picked = useMemo(() => new Set(thread.picked), [thread.picked]);

  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: 'smooth', block: 'end' });
  }, [messages]);
  useEndAnchor(scroller, end, messages !== undefined && messages.length > 0);

  if (messages === undefined) {
    return (
      <div className="chat-messages chat-messages-empty">
        <Spinner />
      </div>
    );
  }
  if (messages.length === 0) {
    return (
      <div className="chat-messages chat-messages-empty">
        <p>No messages yet — say hello!</p>
      </div>
    );
  }
  const now = new Date();
  return (
    <div ref={scroller} className="chat-messages">
      {rows.map((row) => (
        <Fragment key={row.message.id}>
          {row.startsBlock && (
            <div className="chat-divider" role="separator">
              <span>{dividerLabel(new Date(row.message.createdAt), now)}</span>
            </div>
          )}
          <MessageRow
            message={row.message}
            firstOfRun={row.firstOfRun}
            lastOfRun={row.lastOfRun}
            own={row.message.author.id === myId}
            editable={!readOnly && row.message.author.id === myId}
            deletable={row.message.author.id === myId}
            editing={thread.editingId === row.message.id}
            selecting={thread.selecting}
            picked={picked.has(row.message.id)}
            onEdit={thread.setEditingId}
            onTogglePick={thread.togglePick}
          />
        </Fragment>
      ))}
      <div ref={end} className="chat-end" />
    </div>
  );
}
