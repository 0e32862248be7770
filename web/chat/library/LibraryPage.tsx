import { FolderOpen } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { useLiveEvents } from '../../core/live/useLiveEvents';
import { useSession } from '../../core/session/sessionContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import { UploadProgressList } from '../attachments/UploadProgressList';
import { libraryUploadTracker } from '../attachments/uploadTracker';
import { useAttachmentDownloader } from '../attachments/useAttachmentDownloader';
import { chatApi } from '../chatApi';
import { useActiveChannels } from '../channels/channels';
import type { Channel, LibraryItem, Message } from '../types';
import { FileViewers } from '../viewers/FileViewers';
import { LibraryCard } from './LibraryCard';
import { ShareDialog } from './ShareDialog';
import { deleteQuestion, kindWord, libraryImages } from './libraryItems';
import { useLibraryUploadCount } from './libraryUploads';
import { useLibrary, type LibraryFilter } from './useLibrary';
import './library.css';

const SEARCH_PAUSE_MS = 300;
const NO_CHANNELS: Channel[] = [];

const FILTERS: { label: string; value: LibraryFilter }[] = [
  { label: 'All', value: undefined },
  { label: 'Images', value: 'image' },
  { label: 'Files', value: 'file' },
];

/** Live events after which the first page is loaded again. */
function reloadsLibrary(type: string, data: unknown): boolean {
  if (type === 'message') return ((data as Message | null)?.attachments?.length ?? 0) > 0;
  return type === 'message_edited' || type === 'message_deleted' || type === 'reconnected';
}

/** Every image and file the person can see, newest first, to view, share, download or delete. */
export function LibraryPage() {
  const { user } = useSession();
  const myId = user?.id ?? '';
  const dialogs = useDialogs();
  const downloader = useAttachmentDownloader();
  const [filter, setFilter] = useState<LibraryFilter>(undefined);
  const [searchText, setSearchText] = useState('');
  const [search, setSearch] = useState('');
  const library = useLibrary(filter, search);
  // Only to name where files were shared; until it is fetched cards show their owner alone.
  const channels = useActiveChannels() ?? NO_CHANNELS;
  const [sharing, setSharing] = useState<LibraryItem | null>(null);
  const [viewerIndex, setViewerIndex] = useState<number | undefined>(undefined);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  const [document, setDocument] = useState<LibraryItem | undefined>(undefined);

  useEffect(() => {
    const timer = setTimeout(() => setSearch(searchText.trim()), SEARCH_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [searchText]);

  // A drop batch that settled may have added files: the first page again, replacing the list.
  const uploadCount = useLibraryUploadCount();
  const reloadedAtCount = useRef(uploadCount);
  const { reload } = library;
  useEffect(() => {
    if (reloadedAtCount.current === uploadCount) return;
    reloadedAtCount.current = uploadCount;
    reload();
  }, [uploadCount, reload]);

  useLiveEvents((event) => {
    if (reloadsLibrary(event.type, event.data)) library.reload();
  });

  const images = useMemo(() => libraryImages(library.items ?? []), [library.items]);

  const remove = async (item: LibraryItem) => {
    const confirmed = await dialogs.confirm(deleteQuestion(item, myId));
    if (!confirmed) return;
    setDeletingId(item.id);
    try {
      await chatApi.attachments.remove(item.id);
      library.removeFile(item.fileUrl);
      setViewerIndex(undefined);
    } catch (failure) {
      await dialogs.alert({
        title: `Couldn't delete the ${kindWord(item)}`,
        message: failureText(failure, 'Please try again.'),
      });
    } finally {
      setDeletingId(null);
    }
  };

  const { items, error } = library;
  return (
    <div className="library-page">
      <header className="library-head">
        <h1>Library</h1>
        <p>
          Images and files from your chats and your uploads — drag files anywhere in the app to add
          them.
        </p>
      </header>
      <div className="library-toolbar">
        <div className="library-tabs" role="tablist" aria-label="Filter library">
          {FILTERS.map((tab) => (
            <button
              key={tab.label}
              type="button"
              role="tab"
              aria-selected={filter === tab.value}
              onClick={() => setFilter(tab.value)}
            >
              {tab.label}
            </button>
          ))}
        </div>
        <input
          className="library-search"
          type="search"
          placeholder="Search by file name…"
          aria-label="Search by file name"
          value={searchText}
          onChange={(event) => setSearchText(event.target.value)}
        />
      </div>
      <UploadProgressList tracker={libraryUploadTracker} />
      {error !== null && (
        <p className="chat-error" role="alert">
          {error}
        </p>
      )}
      {items === undefined ? (
        error === null && (
          <div className="library-empty">
            <Spinner />
          </div>
        )
      ) : items.length === 0 ? (
        <div className="library-empty">
          <FolderOpen size={40} aria-hidden />
          <p>
            {search !== ''
              ? `Nothing matches "${search}".`
              : 'Nothing here yet — drag images or files anywhere in the app, or send them in a chat.'}
          </p>
        </div>
      ) : (
        <ul className="library-grid">
          {items.map((item) => (
            <LibraryCard
              key={item.id}
              item={item}
              myId={myId}
              role={user?.role ?? ''}
              channels={channels}
              downloadProgress={downloader.progress.get(item.id)}
              deleting={deletingId === item.id}
              onView={() => setViewerIndex(images.findIndex((image) => image.id === item.id))}
              onOpen={() => setDocument(item)}
              onShare={() => setSharing(item)}
              onDownload={() => void downloader.download(item)}
              onDelete={() => void remove(item)}
            />
          ))}
        </ul>
      )}
      {library.hasMore && items !== undefined && (
        <button
          type="button"
          className="library-more"
          disabled={library.loadingMore}
          onClick={() => void library.loadMore()}
        >
          {library.loadingMore && <Spinner label="Loading more" />}
          Load more
        </button>
      )}
      {sharing && <ShareDialog item={sharing} myId={myId} onClose={() => setSharing(null)} />}
      <FileViewers
        images={images}
        imageIndex={viewerIndex}
        onImageIndexChange={setViewerIndex}
        document={document}
        onDocumentClose={() => setDocument(undefined)}
        downloader={downloader}
      />
    </div>
  );
}
