import { describe, expect, it } from 'vitest';
import {
  notificationPreview,
  notificationTitle,
  type NotificationRequest,
} from './notificationPreview';

const request = (overrides: Partial<NotificationRequest>): NotificationRequest => ({
  sender: 'Grace Hopper',
  attachmentCount: 0,
  allImages: false,
  ...overrides,
});

describe('notificationPreview', () => {
  it.each([
    ['140 characters stay whole', 'a'.repeat(140), 'a'.repeat(140)],
    ['141 characters keep 139 and an ellipsis', 'a'.repeat(141), `${'a'.repeat(139)}…`],
    ['white space folds to single spaces', '  one\n\ntwo \t three  ', 'one two three'],
    ['an emoji at the cut is kept whole', `${'a'.repeat(138)}😀😀😀`, `${'a'.repeat(138)}😀…`],
  ])('%s', (_case, body, preview) => {
    const text = notificationPreview(request({ body }));
    expect(text).toBe(preview);
    expect([...text].length).toBeLessThanOrEqual(140);
  });

  it.each([
    ['no text and nothing attached', { body: '  \n ' }, 'New message'],
    ['one image', { attachmentCount: 1, allImages: true }, '📎 Sent a photo'],
    ['three images', { attachmentCount: 3, allImages: true }, '📎 Sent 3 photos'],
    ['two images and a PDF', { attachmentCount: 3, allImages: false }, '📎 Sent 3 files'],
    ['one file', { body: null, attachmentCount: 1 }, '📎 Sent a file'],
    ['text wins over attachments', { body: 'look', attachmentCount: 2 }, 'look'],
  ])('%s', (_case, overrides, preview) => {
    expect(notificationPreview(request(overrides))).toBe(preview);
  });
});

describe('notificationTitle', () => {
  it.each([
    ['a group', 'Design', 'Grace Hopper · Design'],
    ['no group', undefined, 'Grace Hopper'],
    ['an empty group name', '', 'Grace Hopper'],
  ])('%s', (_case, groupName, title) => {
    expect(notificationTitle(request({ groupName }))).toBe(title);
  });
});
