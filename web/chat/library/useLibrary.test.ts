import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { LibraryPage, LibraryQuery } from '../chatApi';
import { deferred } from '../testing/fakeTransport';
import type { LibraryItem } from '../types';
import { useLibrary, type LibraryFilter } from './useLibrary';

const requests: { query: LibraryQuery; reply: ReturnType<typeof deferred<LibraryPage>> }[] = [];

vi.mock('../chatApi', () => ({
  chatApi: {
    library: {
      list: (query: LibraryQuery) => {
        const reply = deferred<LibraryPage>();
        requests.push({ query, reply });
        return reply.promise;
      },
    },
  },
}));

const item = (id: string, fileUrl = `/files/${id}`): LibraryItem => ({
  id,
  fileName: `${id}.txt`,
  mimeType: 'text/plain',
  sizeBytes: 1,
  fileUrl,
  createdAt: `2026-01-0${id.length}T00:00:00Z`,
});

const ids = (items: LibraryItem[] | undefined) => items?.map((entry) => entry.id);

function setup() {
  return renderHook(
    ({ filter, search }: { filter: LibraryFilter; search: string }) => useLibrary(filter, search),
    { initialProps: { filter: undefined as LibraryFilter, search: '' } },
  );
}

describe('the Library list', () => {
  beforeEach(() => {
    requests.length = 0;
  });

  it('drops the reply of a load that a newer one overtook', async () => {
    const { result, rerender } = setup();
    rerender({ filter: 'image', search: '' });
    expect(requests.map((request) => request.query)).toEqual([{}, { kind: 'image' }]);
    await act(async () => requests[1]!.reply.resolve({ items: [item('new')], hasMore: false }));
    await act(async () => requests[0]!.reply.resolve({ items: [item('old')], hasMore: true }));
    expect(ids(result.current.items)).toEqual(['new']);
    expect(result.current.hasMore).toBe(false);
  });

  it('loads more from the last item, leaving out files already shown', async () => {
    const { result } = setup();
    await act(async () =>
      requests[0]!.reply.resolve({ items: [item('a'), item('bb')], hasMore: true }),
    );
    act(() => void result.current.loadMore());
    expect(requests[1]!.query).toEqual({ before: item('bb').createdAt });
    expect(result.current.loadingMore).toBe(true);
    await act(async () =>
      requests[1]!.reply.resolve({
        items: [item('again', '/files/bb'), item('ccc')],
        hasMore: false,
      }),
    );
    expect(ids(result.current.items)).toEqual(['a', 'bb', 'ccc']);
    expect(result.current.loadingMore).toBe(false);
  });

  it('a failed load says so and keeps what was shown', async () => {
    const { result } = setup();
    await act(async () => requests[0]!.reply.resolve({ items: [item('a')], hasMore: true }));
    act(() => void result.current.loadMore());
    await act(async () => requests[1]!.reply.reject(new Error('')));
    await waitFor(() => expect(result.current.error).toBe('Failed to load the library.'));
    expect(ids(result.current.items)).toEqual(['a']);
  });
});
