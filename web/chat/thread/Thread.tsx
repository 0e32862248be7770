import { MessageSquare, Upload } from 'lucide-react';
import type { Dispatch, SetStateAction } from 'react';
import { useFileDropZone } from '../attachments/fileDropZone';
import { conversationName } from '../naming';
import type { Channel } from '../types';
import { ArchivedNotice } from './ArchivedNotice';
import { Composer } from './Composer';
import { MessageList } from './MessageList';
import { SelectionBar } from './SelectionBar';
import { ThreadHeader } from './ThreadHeader';
import type { ThreadState } from './useThread';
import type { ThreadUploads } from './useThreadUploads';

interface Props {
  conversation: Channel | undefined;
  myId: string;
  thread: ThreadState;
  composerText: string;
  onComposerText: Dispatch<SetStateAction<string>>;
  uploads: ThreadUploads;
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
  uploads,
  onOpenDrawer,
  onOpenSettings,
  onRestore,
}: Props) {
  // A drop on the thread sends the files to the conversation at once; it never reaches the
  // app-wide Library drop.
  const { dragging, handlers } = useFileDropZone((files) => {
    if (conversation !== undefined) void uploads.dropToSend(conversation.id, files);
  }, conversation !== undefined);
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
    <section className="chat-thread" aria-label="Conversation" {...handlers}>
      {dragging && (
        <div className="drop-overlay" aria-hidden>
          <Upload size={28} />
          Drop to send to {conversationName(conversation, myId)}
        </div>
      )}
      <ThreadHeader
        conversation={conversation}
        myId={myId}
        // Deleting is still allowed in an archived group, and so selecting to delete.
        canSelect={thread.selectable.length > 0 && !thread.selecting}
        onStartSelecting={thread.startSelecting}
        onOpenDrawer={onOpenDrawer}
        onOpenSettings={onOpenSettings}
      />
      {thread.selecting && <SelectionBar thread={thread} />}
      <MessageList key={conversation.id} thread={thread} myId={myId} readOnly={archived} />
      {archived ? (
        <ArchivedNotice group={conversation} onRestore={onRestore} />
      ) : (
        <Composer
          channelId={conversation.id}
          text={composerText}
          onText={onComposerText}
          uploads={uploads}
        />
      )}
    </section>
  );
}
