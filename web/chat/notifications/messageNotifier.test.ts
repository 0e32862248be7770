import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment, LiveEvent, Message } from '../types';
import { createMessageNotifier, type MessageNotifierDeps } from './messageNotifier';

const ME = 'me';
let clock = 0;
const looking = new Set<string>();
const showNotification = vi.fn<MessageNotifierDeps['showNotification']>();
const playSound = vi.fn();

const notify = () =>
  createMessageNotifier({
    myId: ME,
    isLookingAt: (channelId) => looking.has(channelId),
    groupName: (channelId) => (channelId === 'design' ? 'Design' : undefined),
    showNotification,
    playSound,
    now: () => clock,
  });

function attachment(mimeType: string): Attachment {
  return { id: mimeType, fileName: 'f', mimeType, sizeBytes: 1, fileUrl: '/f' };
}

function message(overrides: Partial<Message> = {}): LiveEvent {
  const data: Message = {
    id: 'm1',
    channelId: 'design',
    author: { id: 'grace', fullName: 'Grace Hopper' },
    body: 'hello',
    attachments: [],
    createdAt: '2026-01-01T00:00:00Z',
    ...overrides,
  };
  return { type: 'message', data };
}

beforeEach(() => {
  clock = 1_000_000;
  looking.clear();
  showNotification.mockClear();
  playSound.mockClear();
});

describe('the new-message notifier', () => {
  it('hands the message to the notification with its group and attachment kinds', () => {
    notify()(
      message({ body: null, attachments: [attachment('image/png'), attachment('image/gif')] }),
    );
    notify()(
      message({
        channelId: 'dm',
        attachments: [attachment('image/png'), attachment('application/pdf')],
      }),
    );
    expect(showNotification.mock.calls.map(([request]) => request)).toEqual([
      {
        sender: 'Grace Hopper',
        channelId: 'design',
        groupName: 'Design',
        body: null,
        attachmentCount: 2,
        allImages: true,
      },
      {
        sender: 'Grace Hopper',
        channelId: 'dm',
        groupName: undefined,
        body: 'hello',
        attachmentCount: 2,
        allImages: false,
      },
    ]);
  });

  it.each([
    ['own messages from another device', message({ author: { id: ME, fullName: 'Me' } })],
    ['the conversation being looked at', message({ channelId: 'open' })],
    ['other event types', { type: 'message_edited', data: message().data }],
    ['a message without an author', { type: 'message', data: { channelId: 'design' } }],
  ])('skips %s', (_case, event) => {
    looking.add('open');
    notify()(event);
    expect(showNotification).not.toHaveBeenCalled();
    expect(playSound).not.toHaveBeenCalled();
  });

  it('plays at most one sound per 1.5 s, counted from the last sound played', () => {
    const handle = notify();
    handle(message());
    clock += 1000;
    handle(message());
    expect(showNotification).toHaveBeenCalledTimes(2);
    expect(playSound).toHaveBeenCalledTimes(1);

    clock += 600; // 1.6 s after the first sound
    handle(message());
    expect(playSound).toHaveBeenCalledTimes(2);
    clock += 1499;
    handle(message());
    expect(playSound).toHaveBeenCalledTimes(2);
  });
});
