import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useDesktopEvent } from '../desktop/bridge';
import { useLiveEvents } from '../core/live/useLiveEvents';
import { useSession } from '../core/session/sessionContext';
import { PageTour } from '../core/tours/ModuleTour';
import { TOUR_REVEAL_EVENT } from '../core/tours/tourTarget';
import { CHAT_PAGE_TOUR } from '../core/tours/tours';
import { HeldWhileHidden } from '../core/ui/HeldWhileHidden';
import { ConversationList } from './conversations/ConversationList';
import { useConversations } from './conversations/useConversations';
import { setCurrentConversation } from './currentConversation';
import { GroupSettingsDialog } from './groups/GroupSettingsDialog';
import { NewConversationDialog } from './conversations/NewConversationDialog';
import { MessageSearch } from './search/MessageSearch';
import { useAttachmentDownloader } from './attachments/useAttachmentDownloader';
import { Thread } from './thread/Thread';
import { ThreadFilesContext, type ThreadFiles } from './thread/threadFiles';
import { threadImages } from './thread/threadImages';
import { useThreadUploads } from './thread/useThreadUploads';
import { useThread } from './thread/useThread';
import { markRead, useActiveChannels } from './channels/channels';
import { followConversationRequests } from './conversations/conversationRequests';
import type { Attachment, Channel, Message } from './types';
import { FileViewers } from './viewers/FileViewers';
import './chat.css';

/** The chat page: the conversation list beside the selected conversation's thread. */
export function ChatPage() {
  const { user } = useSession();
  const myId = user?.id ?? '';
  const conversations = useConversations();
  const { selectedId, reloadConversations, clearUnread } = conversations;
  const thread = useThread(selectedId, myId, clearUnread);
  const [composerText, setComposerText] = useState('');
  const uploads = useThreadUploads();
  const downloader = useAttachmentDownloader();
  const { messages, viewerIndex, setViewerIndex } = thread;
  const [document, setDocument] = useState<Attachment | undefined>(undefined);
  const images = useMemo(() => threadImages(messages ?? []), [messages]);
  const files = useMemo<ThreadFiles>(
    () => ({
      viewImage: (id) => setViewerIndex(images.findIndex((image) => image.id === id)),
      openDocument: setDocument,
      download: (attachment) => void downloader.download(attachment),
      progress: downloader.progress,
    }),
    [images, setViewerIndex, downloader],
  );
  const [newOpen, setNewOpen] = useState(false);
  const [settingsFor, setSettingsFor] = useState<string | undefined>(undefined);
  const settingsGroup = conversations.conversations?.find((channel) => channel.id === settingsFor);

  useEffect(() => {
    void reloadConversations();
  }, [reloadConversations]);

  useEffect(() => {
    setCurrentConversation(selectedId);
  }, [selectedId]);
  const { select } = conversations;
  useEffect(() => followConversationRequests(select), [select]);
  useEffect(() => () => setCurrentConversation(undefined), []);

  // The channel store has taken the event already (the list, read marks); this is the thread's part.
  useLiveEvents((event) => {
    thread.applyEvent(event);
    if (event.type === 'reconnected') thread.catchUp();
  });

  useDesktopEvent('panel:open', () => {
    if (selectedId === undefined) return;
    void markRead(selectedId);
    clearUnread(selectedId);
  });

  // The settings dialog belongs to one group and closes for good once it leaves the list.
  if (settingsFor !== undefined && settingsGroup === undefined) setSettingsFor(undefined);

  // A tour step in the conversation list opens the drawer; one in the thread closes it.
  const page = useRef<HTMLDivElement>(null);
  const { setDrawerOpen } = conversations;
  useEffect(() => {
    const element = page.current;
    if (element === null) return;
    const reveal = (event: Event) => {
      const inList = event.target instanceof Element && event.target.closest('.chat-list');
      setDrawerOpen(Boolean(inList));
    };
    element.addEventListener(TOUR_REVEAL_EVENT, reveal);
    return () => element.removeEventListener(TOUR_REVEAL_EVENT, reveal);
  }, [setDrawerOpen]);

  const summonList = useCallback(() => setDrawerOpen(true), [setDrawerOpen]);
  const { openAt } = thread;
  const { selectIn } = conversations;
  const openMessage = useCallback(
    (message: Message, conversation: Channel | undefined) => {
      openAt(message);
      selectIn(conversation?.archivedAt != null ? 'archived' : 'active', message.channelId);
    },
    [openAt, selectIn],
  );
  // Search results name conversations of either view.
  const activeChannels = useActiveChannels();
  const shownChannels = conversations.conversations;
  const searchable = useMemo(
    () =>
      conversations.archived && activeChannels !== undefined
        ? [...activeChannels, ...(shownChannels ?? [])]
        : shownChannels,
    [conversations.archived, activeChannels, shownChannels],
  );

  const openNew = useCallback(() => {
    conversations.setDrawerOpen(false);
    setNewOpen(true);
  }, [conversations]);

  // A hidden panel follows every live event in its state and draws the outcome once shown.
  return (
    <HeldWhileHidden>
      <ThreadFilesContext value={files}>
        <div ref={page} className="chat-page">
          <ConversationList
            state={conversations}
            myId={myId}
            onNew={openNew}
            search={
              <MessageSearch
                conversations={searchable}
                myId={myId}
                onSummon={summonList}
                onOpen={openMessage}
              />
            }
          />
          <Thread
            conversation={conversations.selected}
            myId={myId}
            thread={thread}
            composerText={composerText}
            onComposerText={setComposerText}
            uploads={uploads}
            onOpenDrawer={() => conversations.setDrawerOpen(true)}
            onOpenSettings={() => setSettingsFor(selectedId)}
            onRestore={conversations.restoreGroup}
          />
          {newOpen && (
            <NewConversationDialog
              onClose={() => setNewOpen(false)}
              onCreated={(id) => {
                setNewOpen(false);
                void reloadConversations(id);
              }}
            />
          )}
          {settingsGroup && (
            <GroupSettingsDialog
              group={settingsGroup}
              myId={myId}
              onClose={() => setSettingsFor(undefined)}
              reloadConversations={reloadConversations}
              restoreGroup={conversations.restoreGroup}
            />
          )}
          <PageTour tour={CHAT_PAGE_TOUR} />
          <FileViewers
            images={images}
            imageIndex={viewerIndex}
            onImageIndexChange={setViewerIndex}
            document={document}
            onDocumentClose={() => setDocument(undefined)}
            downloader={downloader}
          />
        </div>
      </ThreadFilesContext>
    </HeldWhileHidden>
  );
}
