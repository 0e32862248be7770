import { FolderOpen } from 'lucide-react';
import type { ReactNode } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import type { LibraryItem } from '../types';

interface Props {
  items: LibraryItem[] | undefined;
  error: string | null;
  search: string;
  card: (item: LibraryItem) => ReactNode;
}

/** The grid of files, or a spinner while the first page loads, or the empty text. */
export function LibraryItems({ items, error, search, card }: Props) {
  if (items === undefined) {
    return (
      error === null && (
        <div className="library-empty">
          <Spinner />
        </div>
      )
    );
  }
  if (items.length === 0) {
    return (
      <div className="library-empty">
        <FolderOpen size={40} aria-hidden />
        <p>
          {search !== ''
            ? `Nothing matches "${search}".`
            : 'Nothing here yet — drag images or files anywhere in the app, or send them in a chat.'}
        </p>
      </div>
    );
  }
  return <ul className="library-grid">{items.map(card)}</ul>;
}
