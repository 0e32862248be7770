import { describe, expect, it } from 'vitest';
import { channel, member } from '../testing/fixtures';
import type { LibraryItem } from '../types';
import {
  appendPage,
  canDelete,
  deleteQuestion,
  libraryImages,
  ownerAndPlace,
  withoutFile,
} from './libraryItems';
import { MAX_SHARE_PICKS, togglePick } from './sharePicks';

const ME = 'me';

function item(id: string, changes: Partial<LibraryItem> = {}): LibraryItem {
  return {
    id,
    fileName: `${id}.pdf`,
    mimeType: 'application/pdf',
    sizeBytes: 10,
    fileUrl: `/files/${id}`,
    createdAt: '2026-03-04T10:00:00Z',
    channelId: null,
    sharedBy: { id: ME, fullName: 'Me Myself' },
    ...changes,
  };
}

describe('library list', () => {
  it('a later page leaves out files already shown', () => {
    const shown = [item('a'), item('b')];
    const page = [item('b2', { fileUrl: '/files/b' }), item('c')];
    expect(appendPage(shown, page).map((entry) => entry.id)).toEqual(['a', 'b', 'c']);
  });

  it('deleting a file removes every item of it', () => {
    const items = [item('a'), item('a2', { fileUrl: '/files/a' }), item('b')];
    expect(withoutFile(items, '/files/a').map((entry) => entry.id)).toEqual(['b']);
  });
});

describe('owner and place', () => {
  const design = channel({ id: 'g1', type: 'GROUP', name: 'Design' });
  const direct = channel({
    id: 'd1',
    type: 'DIRECT',
    members: [member(ME, 'Me Myself'), member('u-ana', 'Ana Lima')],
  });
  it.each<[string, Partial<LibraryItem>, string]>([
    ['own and not shared', {}, 'You · Only you · not shared yet'],
    [
      'shared by someone in a group',
      { channelId: 'g1', sharedBy: { id: 'u2', fullName: 'Bo' } },
      'Bo · Design',
    ],
    ['own in a direct conversation', { channelId: 'd1' }, 'You · Ana Lima'],
    ['a conversation the page does not know', { channelId: 'gone' }, 'You'],
    ['no sharer', { channelId: 'g1', sharedBy: null }, 'Unknown · Design'],
  ])('%s', (_name, changes, expected) => {
    expect(ownerAndPlace(item('x', changes), [design, direct], ME)).toBe(expected);
  });
});

describe('deleting', () => {
  it.each<[string, Partial<LibraryItem>, string, boolean]>([
    ['own item', {}, 'USER', true],
    ['someone else’s item', { sharedBy: { id: 'u2', fullName: 'Bo' } }, 'USER', false],
    [
      'someone else’s item, super admin',
      { sharedBy: { id: 'u2', fullName: 'Bo' } },
      'SUPER_ADMIN',
      true,
    ],
    ['no sharer, company admin', { sharedBy: null }, 'COMPANY_ADMIN', false],
  ])('%s', (_name, changes, role, allowed) => {
    expect(canDelete(item('x', changes), ME, role)).toBe(allowed);
  });

  it('asks about an own image and someone else’s file in their own words', () => {
    const own = deleteQuestion(item('x', { fileName: 'cat.png', mimeType: 'image/png' }), ME);
    expect(own.title).toBe('Delete this image?');
    expect(own.message).toBe(
      '"cat.png" will be removed from your Library and from every chat you sent it to, for everyone. This can\'t be undone.',
    );
    const theirs = deleteQuestion(item('y', { sharedBy: { id: 'u2', fullName: 'Bo' } }), ME);
    expect(theirs.title).toBe('Delete this file?');
    expect(theirs.message).toBe(
      '"y.pdf" will be removed from every chat and Library in your company, for everyone. This can\'t be undone.',
    );
  });
});

it('the image list holds only the pictures, with sharer and date', () => {
  const items = [
    item('a', { mimeType: 'image/png', fileName: 'a.png', sharedBy: null }),
    item('b'),
    item('c', { mimeType: 'image/webp', fileName: 'c.webp' }),
  ];
  expect(libraryImages(items, 'en-US')).toEqual([
    { id: 'a', src: '/files/a', alt: 'a.png', caption: 'Unknown · Mar 4, 2026' },
    { id: 'c', src: '/files/c', alt: 'c.webp', caption: 'Me Myself · Mar 4, 2026' },
  ]);
});

describe('share picks', () => {
  it('toggles in picking order', () => {
    expect(togglePick(togglePick(['a'], 'b'), 'a')).toEqual(['b']);
  });

  it('ignores a pick beyond twenty', () => {
    const twenty = Array.from({ length: MAX_SHARE_PICKS }, (_, index) => `c${index}`);
    expect(togglePick(twenty, 'c20')).toEqual(twenty);
    expect(togglePick(twenty, 'c3')).toHaveLength(19);
  });
});
