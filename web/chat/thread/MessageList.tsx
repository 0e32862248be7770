import { useEffect, useMemo, useRef } from 'react';
import './history/history.css';
import { Spinner } from '../../core/ui/Spinner';
import { layoutThread } from '../threadLayout';
import { dividerLabel } from '../timeLabels';
import { HistoryEnd, HistoryStart } from './history/HistoryEdge';
import { NewMessagesPill } from './history/NewMessagesPill';
import { useBriefHighlight } from './history/useBriefHighlight';
import { useThreadWindow } from './history/useThreadWindow';
import { MessageRow } from './MessageRow';
import type { ThreadState } from './useThread';

interface Props {
  thread: ThreadState;
  myId: string;
  /** An archived conversation: messages can be read, copied and one's own deleted, not edited. */
  readOnly: boolean;
}

export function MessageList({ thread, myId, readOnly }: Props) {
  const { messages, bounds, loading } = thread;
  const scroller = useRef<HTMLDivElement>(null);
  const rows = useMemo(() => layoutThread(messages ?? []), [messages]);
  const ids = useMemo(() => rows.map((row) => row.message.id), [rows]);
  const picked = useMemo(() => new Set(thread.picked), [thread.picked]);
  const window = useThreadWindow(
    scroller,
    ids,
    {
      endIsLatest: !bounds.hasNewer,
      onNearTop: thread.loadOlder,
      onNearBottom: thread.loadNewer,
    },
    thread.editingId,
  );
  const highlighted = useBriefHighlight(thread.focus, ids, window);
  const { setReaderAtEnd } = thread;
  useEffect(() => setReaderAtEnd(window.atEnd), [setReaderAtEnd, window.atEnd]);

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
    <div className="chat-messages-frame">
      <div ref={scroller} className="chat-messages">
        <HistoryStart loading={loading === 'older'} atStart={!bounds.hasOlder} />
        {window.runs.flatMap((run, index) => [
          <div key={`pad-${index}`} style={{ height: run.padBefore }} />,
          // One flat list keyed by message: a kept row that joins the window stays mounted.
          ...rows.slice(run.first, run.last).map((row) => (
            <div
              key={row.message.id}
              ref={window.measure}
              data-row-id={row.message.id}
              className={
                row.message.id === highlighted ? 'chat-thread-row highlighted' : 'chat-thread-row'
              }
            >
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
            </div>
          )),
        ])}
        <div style={{ height: window.padAfter }} />
        {bounds.hasNewer && <HistoryEnd loading={loading === 'newer'} />}
      </div>
      {(window.unseenNewer || (bounds.hasNewer && thread.newerArrived)) && (
        <NewMessagesPill
          onClick={() => {
            // A thread opened at an older message goes to the latest page.
            if (bounds.hasNewer) thread.reloadLatest();
            window.scrollToEnd();
          }}
        />
      )}
    </div>
  );
}
