import type { LibraryFilter } from './useLibrary';

const FILTERS: { label: string; value: LibraryFilter }[] = [
  { label: 'All', value: undefined },
  { label: 'Images', value: 'image' },
  { label: 'Files', value: 'file' },
];

interface Props {
  filter: LibraryFilter;
  onFilter: (filter: LibraryFilter) => void;
  searchText: string;
  onSearchText: (text: string) => void;
}

/** The filter tabs and the search by file name. */
export function LibraryToolbar({ filter, onFilter, searchText, onSearchText }: Props) {
  return (
    <div className="library-toolbar">
      <div className="library-tabs" role="tablist" aria-label="Filter library">
        {FILTERS.map((tab) => (
          <button
            key={tab.label}
            type="button"
            role="tab"
            aria-selected={filter === tab.value}
            onClick={() => onFilter(tab.value)}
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
        onChange={(event) => onSearchText(event.target.value)}
      />
    </div>
  );
}
