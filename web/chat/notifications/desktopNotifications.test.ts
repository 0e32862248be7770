import { beforeEach, describe, expect, it, vi } from 'vitest';
import { actOnNotification } from './desktopNotifications';

const send = vi.fn((_channelId: string, _message: { body: string }) => Promise.resolve());
const markRead = vi.fn((_channelId: string) => Promise.resolve());
const requestConversation = vi.fn((_channelId: string) => undefined);

vi.mock('../chatApi', () => ({
  chatApi: { messages: { send: (id: string, message: { body: string }) => send(id, message) } },
}));
vi.mock('../channels/channels', () => ({ markRead: (id: string) => markRead(id) }));
vi.mock('../conversations/conversationRequests', () => ({
  requestConversation: (id: string) => requestConversation(id),
}));

beforeEach(() => {
  send.mockClear();
  markRead.mockClear();
  requestConversation.mockClear();
});

describe('acting on a message notification', () => {
  it('opens the conversation on a click on the notification itself', () => {
    actOnNotification('design', '', null);
    expect(requestConversation).toHaveBeenCalledWith('design');
    expect(markRead).not.toHaveBeenCalled();
  });

  it('marks the conversation read without opening it', () => {
    actOnNotification('design', 'mark-read', null);
    expect(markRead).toHaveBeenCalledWith('design');
    expect(requestConversation).not.toHaveBeenCalled();
  });

  it.each([
    ['a text', 'On my way', [['design', { body: 'On my way' }]]],
    ['only spaces', '   ', []],
    ['no text', null, []],
  ])('sends a reply with %s as a message only when there is one', (_, reply, sent) => {
    actOnNotification('design', 'reply', reply);
    expect(send.mock.calls).toEqual(sent);
    expect(requestConversation).not.toHaveBeenCalled();
  });
});
