import { useMemo, useState } from 'react';
import { useSession } from '../../core/session/sessionContext';
import { Spinner } from '../../core/ui/Spinner';
import { UploadProgressList } from '../attachments/UploadProgressList';
import { libraryUploadTracker } from '../attachments/uploadTracker';
import { useAttachmentDownloader } from '../attachments/useAttachmentDownloader';
import { useActiveChannels } from '../channels/channels';
import type { Channel, LibraryItem } from '../types';
import { FileViewers } from '../viewers/FileViewers';
import { useSettledValue } from '../viewers/useSettledValue';
import { LibraryCard } from './LibraryCard';
import { LibraryItems } from './LibraryItems';
import { LibraryToolbar } from './LibraryToolbar';
import { ShareDialog } from './ShareDialog';
import { libraryImages } from './libraryItems';
import { useLibrary, type LibraryFilter } from './useLibrary';
import { useLibraryDelete } from './useLibraryDelete';
import { useLibraryReloads } from './useLibraryReloads';
import './library.css';
import { ChatError } from '../ChatError';

const SEARCH_PAUSE_MS = 300;
const NO_CHANNELS: Channel[] = [];

/** Every image and file the person can see, newest first, to view, share, download or delete. */
export function LibraryPage() {
  const { user } = useSession();
  const myId = user?.id ?? '';
  const downloader = useAttachmentDownloader();
  const [filter, setFilter] = useState<LibraryFilter>(undefined);
  const [searchText, setSearchText] = useState('');
  const search = useSettledValue(searchText, SEARCH_PAUSE_MS).trim();
  const library = useLibrary(filter, search);
  // Only to name where files were shared; until it is fetched cards show their owner alone.
  const channels = useActiveChannels() ?? NO_CHANNELS;
  const [sharing, setSharing] = useState<LibraryItem | null>(null);
  const [viewerIndex, setViewerIndex] = useState<number | undefined>(undefined);
  const [document, setDocument] = useState<LibraryItem | undefined>(undefined);
  useLibraryReloads(library.reload);
  const images = useMemo(() => libraryImages(library.items ?? []), [library.items]);
  const { deletingId, remove } = useLibraryDelete(myId, (item) => {
    library.removeFile(item.fileUrl);
    setViewerIndex(undefined);
  });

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
      <LibraryToolbar
        filter={filter}
        onFilter={setFilter}
        searchText={searchText}
        onSearchText={setSearchText}
      />
      <UploadProgressList tracker={libraryUploadTracker} />
      <ChatError message={error} />
      <LibraryItems
        items={items}
        error={error}
        search={search}
        card={(item) => (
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
        )}
      />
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
