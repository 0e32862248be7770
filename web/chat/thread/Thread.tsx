import { MessageSquare } from 'lucide-react';
import type { Dispatch, SetStateAction } from 'react';
import type { Channel } from '../types';
import { ArchivedNotice } from './ArchivedNotice';
import { Composer } from './Composer';
import { MessageList } from './MessageList';
import { SelectionBar } from './SelectionBar';
import { ThreadHeader } from './ThreadHeader';
import type { ThreadState } from './useThread';

interface Props {
  conversation: Channel | undefined;
  myId: string;
  thread: ThreadState;
  composerText: string;
  onComposerText: Dispatch<SetStateAction<string>>;
  onOpenDrawer: () => void;
  onOpenSettings: () => void;
  onRestore: (id: string) => Promise<void>;
}

export function Thread({
  conversation,
  myId,
  thread,
  composerText,
  onComposerText,
  onOpenDrawer,
  onOpenSettings,
  onRestore,
}: Props) {
  if (conversation === undefined) {
    return (
      <section className="chat-thread chat-thread-empty">
        <button type="button" className="chat-drawer-open" onClick={onOpenDrawer}>
          <MessageSquare size={16} aria-hidden />
          Conversations
        </button>
        <p>Select a conversation to start chatting.</p>
      </section>
    );
  }
  const archived = conversation.archivedAt != null;
  return (
    <section className="chat-thread" aria-label="Conversation">
      <ThreadHeader
        conversation={conversation}
        myId={myId}
        canSelect={!archived && thread.selectable.length > 0 && !thread.selecting}
        onStartSelecting={thread.startSelecting}
        onOpenDrawer={onOpenDrawer}
        onOpenSettings={onOpenSettings}
      />
      {thread.selecting && <SelectionBar thread={thread} />}
      <MessageList thread={thread} myId={myId} readOnly={archived} />
      {archived ? (
        <ArchivedNotice group={conversation} onRestore={onRestore} />
      ) : (
        <Composer channelId={conversation.id} text={composerText} onText={onComposerText} />
      )}
    </section>
  );
}
