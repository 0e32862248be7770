import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ThreadFiles } from './thread/threadFiles';
import type { Channel, LiveEvent } from './types';
import { fakeTransport, deferred, type FakeTransport } from './testing/fakeTransport';
import { channel, member, message, ME } from './testing/fixtures';
import { renderChatPage } from './testing/renderChatPage';

const hooks = vi.hoisted(() => {
  const desktop: Record<string, () => void> = {};
  return {
    fake: undefined as FakeTransport | undefined,
    live: undefined as ((event: LiveEvent) => void) | undefined,
    panelOpen: true,
    desktop,
    threadFiles: [] as ThreadFiles[],
  };
});

// Records what each attachment view is given, to see whether it changes between renders.
vi.mock('./thread/threadFiles', async (importOriginal) => {
  const original = await importOriginal<typeof import('./thread/threadFiles')>();
  return {
    ...original,
    useThreadFiles: () => {
      const files = original.useThreadFiles();
      hooks.threadFiles.push(files);
      return files;
    },
  };
});

vi.mock('./chatApi', async (importOriginal) => {
  const original = await importOriginal<typeof import('./chatApi')>();
  const { forwardingTransport } = await import('./testing/fakeTransport');
  return { ...original, chatApi: original.createChatApi(forwardingTransport(() => hooks.fake)) };
});

// The live connection's events go through the real dispatcher to the store and the page.
vi.mock('../core/live/liveConnection', () => ({
  openLiveConnection: (receive: (event: LiveEvent) => void) => {
    hooks.live = receive;
    return () => undefined;
  },
}));

vi.mock('../desktop/bridge', () => ({
  isDesktop: false,
  bridge: { setUnread: () => Promise.resolve() },
  isPanelOpen: () => hooks.panelOpen,
  useDesktopEvent: (name: string, handler: () => void) => {
    hooks.desktop[name] = handler;
  },
}));

const ana = member('u-ana', 'Ana Lima');
const bo = member('u-bo', 'Bo Chen');
const me = member(ME, 'Me Myself', { isAdmin: true });
const direct = channel({ id: 'c-1', type: 'DIRECT', members: [me, ana], unreadCount: 3 });
const group = channel({
  id: 'c-2',
  type: 'GROUP',
  name: 'Design',
  members: [me, ana],
  isAdmin: true,
  unreadCount: 10,
});
const t0 = new Date();

let fake: FakeTransport;

function live(type: string, data: unknown) {
  act(() => hooks.live!({ type, data }));
}

beforeEach(() => {
  fake = fakeTransport();
  hooks.fake = fake;
  hooks.panelOpen = true;
  hooks.desktop = {};
  hooks.threadFiles = [];
  fake.state.channels = [direct, group];
  fake.state.messages = { 'c-1': [message('m1', t0, 'u-ana', { body: 'hello' })], 'c-2': [] };
  fake.state.users = [
    { id: ME, fullName: 'Me Myself', email: 'me@example.com' },
    { id: 'u-ana', fullName: 'Ana Lima', email: 'ana@example.com' },
    { id: 'u-bo', fullName: 'Bo Chen', email: 'bo@example.com' },
  ];
});

afterEach(() => {
  window.history.replaceState(null, '', '/');
});

describe('conversation list', () => {
  it('selects the first conversation, loads its thread, marks it read and clears its badge at once', async () => {
    renderChatPage();
    expect(await screen.findByText('hello')).toBeInTheDocument();
    expect(fake.count('POST', '/api/chat/channels/c-1/read')).toBe(1);
    const rows = screen.getAllByRole('listitem');
    expect(within(rows[0]!).queryByLabelText(/unread/)).toBeNull();
    expect(within(rows[1]!).getByLabelText('10 unread')).toHaveTextContent('9+');
  });

  it.each([
    ['names a listed conversation', '?channel=c-2', 'c-2'],
    ['names an unknown conversation: the first is selected', '?channel=zzz', 'c-1'],
  ])('the channel address parameter %s', async (_case, search, selected) => {
    window.history.replaceState(null, '', `/${search}`);
    renderChatPage();
    await waitFor(() =>
      expect(fake.count('GET', `/api/chat/channels/${selected}/messages`)).toBe(1),
    );
    // Only the first reload uses it: a later event keeps the current selection.
    const lists = fake.count('GET', '/api/chat/channels');
    live('channel_updated', null);
    await waitFor(() => expect(fake.count('GET', '/api/chat/channels')).toBeGreaterThan(lists));
    expect(fake.requests.filter((r) => r.path.endsWith('/messages'))).toHaveLength(1);
  });

  it('the archived view with no groups shows its empty text and no thread', async () => {
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.click(screen.getByRole('button', { name: 'Show archived groups' }));
    expect(await screen.findByText('No archived groups.')).toBeInTheDocument();
    expect(screen.getByText('Select a conversation to start chatting.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Back to conversations' })).toBeInTheDocument();
  });
});

describe('live events', () => {
  it('a message while the panel is hidden is appended but not marked read until the panel opens', async () => {
    hooks.panelOpen = false;
    renderChatPage();
    await screen.findByText('hello');
    const reads = () => fake.count('POST', '/api/chat/channels/c-1/read');
    expect(reads()).toBe(1);
    live('message', message('m2', t0, 'u-ana', { body: 'are you there?' }));
    expect(screen.getByText('are you there?')).toBeInTheDocument();
    expect(reads()).toBe(1);
    act(() => hooks.desktop['panel:open']!());
    expect(reads()).toBe(2);
  });

  it('a message in the open conversation reloads the list only after marking it read', async () => {
    renderChatPage();
    await screen.findByText('hello');
    const read = deferred<unknown>();
    fake.answerOnce('POST', '/api/chat/channels/c-1/read', () => read.promise);
    // The service counts the message until the read mark arrives.
    const lastMessage = { author: { fullName: 'Ana Lima' }, body: 'look', attachments: [] };
    fake.state.channels = [{ ...direct, lastMessage, unreadCount: 1 }, group];
    live('message', message('m2', t0, 'u-ana', { body: 'look' }));
    const row = screen.getAllByRole('listitem')[0]!;
    await act(async () => {
      fake.state.channels = [{ ...direct, lastMessage, unreadCount: 0 }, group];
      read.resolve({});
    });
    await within(row).findByText('Ana Lima: look');
    expect(within(row).queryByLabelText(/unread/)).toBeNull();
  });

  it('edits replace and deletions remove; a message for another conversation is not shown', async () => {
    renderChatPage();
    await screen.findByText('hello');
    live('message', { ...message('x', t0, 'u-ana', { body: 'elsewhere' }), channelId: 'c-2' });
    live(
      'message_edited',
      message('m1', t0, 'u-ana', { body: 'hello again', editedAt: t0.toISOString() }),
    );
    expect(screen.getByText('hello again')).toBeInTheDocument();
    expect(screen.getByText(/· edited/)).toBeInTheDocument();
    expect(screen.queryByText('elsewhere')).toBeNull();
    live('message_deleted', { id: 'm1' });
    expect(screen.queryByText('hello again')).toBeNull();
  });

  it.each([
    ['without the message arrives after its event', ['m1'], 'event first'],
    ['with the message arrives before its event', ['m1', 'm2'], 'reply first'],
  ])('a thread reply %s: the message shows once', async (_case, replyIds, order) => {
    const reply = deferred<unknown>();
    fake.answerOnce('GET', '/api/chat/channels/c-1/messages', () => reply.promise);
    renderChatPage();
    await waitFor(() => expect(fake.count('GET', '/api/chat/channels/c-1/messages')).toBe(1));
    const m2 = message('m2', t0, 'u-ana', { body: 'crossed' });
    const stored = [message('m1', t0, 'u-ana', { body: 'hello' }), m2];
    const answer = () =>
      act(async () =>
        reply.resolve({ data: stored.filter((shown) => replyIds.includes(shown.id)) }),
      );
    if (order === 'reply first') await answer();
    live('message', m2);
    if (order === 'event first') await answer();
    expect(screen.getByText('hello')).toBeInTheDocument();
    expect(screen.getAllByText('crossed')).toHaveLength(1);
  });

  it('after reconnecting, a late reply for a conversation no longer selected is dropped', async () => {
    renderChatPage();
    await screen.findByText('hello');
    const late = deferred<unknown>();
    fake.answerOnce('GET', '/api/chat/channels/c-1/messages?after=m1', () => late.promise);
    live('reconnected', null);
    await waitFor(() =>
      expect(fake.count('GET', '/api/chat/channels/c-1/messages?after=m1')).toBe(1),
    );
    await userEvent.click(screen.getByRole('button', { name: /Design/ }));
    expect(await screen.findByText('No messages yet — say hello!')).toBeInTheDocument();
    await act(async () => late.resolve({ data: [message('old', t0, 'u-ana', { body: 'stale' })] }));
    expect(screen.queryByText('stale')).toBeNull();
  });

  describe('a reconnect', () => {
    const latest = '/api/chat/channels/c-1/messages';
    const reply = (messages: unknown[], hasMore: boolean) => () =>
      Promise.resolve({ data: messages, meta: { hasMore } });

    it('keeps the pages loaded and adds the messages missed after the last one', async () => {
      fake.answerOnce(
        'GET',
        latest,
        reply(
          [
            message('m2', t0, 'u-ana', { body: 'two' }),
            message('m3', t0, 'u-ana', { body: 'three' }),
          ],
          true,
        ),
      );
      fake.answerOnce(
        'GET',
        `${latest}?before=m2`,
        reply([message('m1', t0, 'u-ana', { body: 'one' })], false),
      );
      renderChatPage();
      await screen.findByText('three');
      fireEvent.scroll(document.querySelector('.chat-messages')!);
      await screen.findByText('one');
      fake.answerOnce(
        'GET',
        `${latest}?after=m3`,
        reply([message('m4', t0, 'u-ana', { body: 'missed' })], false),
      );
      live('reconnected', null);
      await screen.findByText('missed');
      expect(screen.getByText('one')).toBeInTheDocument();
      expect(fake.count('GET', latest)).toBe(1);
    });

    it('takes a reader at the end who missed more than a page to the latest page', async () => {
      renderChatPage();
      await screen.findByText('hello');
      fake.answerOnce(
        'GET',
        `${latest}?after=m1`,
        reply([message('m2', t0, 'u-ana', { body: 'next' })], true),
      );
      fake.state.messages['c-1'] = [message('m9', t0, 'u-ana', { body: 'latest' })];
      live('reconnected', null);
      await screen.findByText('latest');
      expect(screen.queryByText('hello')).toBeNull();
      expect(fake.count('GET', latest)).toBe(2);
    });
  });

  it('a hidden page follows live events without drawing them and draws them all once shown', async () => {
    hooks.panelOpen = false;
    renderChatPage();
    await screen.findByText('hello');
    const setVisibility = (state: DocumentVisibilityState) => {
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
      act(() => {
        document.dispatchEvent(new Event('visibilitychange'));
      });
    };
    setVisibility('hidden');
    try {
      const lists = fake.count('GET', '/api/chat/channels');
      fake.state.channels = [
        { ...direct, unreadCount: 1 },
        { ...group, unreadCount: 11 },
      ];
      live('message', message('m2', t0, 'u-ana', { body: 'while hidden' }));
      live('message', { ...message('m3', t0, 'u-ana', { body: 'elsewhere' }), channelId: 'c-2' });
      live('message_edited', message('m1', t0, 'u-ana', { body: 'hello, edited' }));
      await waitFor(() => expect(fake.count('GET', '/api/chat/channels')).toBeGreaterThan(lists));
      await act(() => new Promise((settled) => setTimeout(settled, 50)));
      expect(screen.getByText('hello')).toBeInTheDocument();
      expect(screen.queryByText('while hidden')).toBeNull();
      expect(within(screen.getAllByRole('listitem')[0]!).queryByLabelText(/unread/)).toBeNull();
      // Nobody looks at a hidden panel.
      expect(fake.count('POST', '/api/chat/channels/c-1/read')).toBe(1);

      setVisibility('visible');
      expect(screen.getByText('hello, edited')).toBeInTheDocument();
      expect(screen.getByText('while hidden')).toBeInTheDocument();
      expect(screen.queryByText('elsewhere')).toBeNull();
      const [open, other] = screen.getAllByRole('listitem');
      expect(within(open!).getByLabelText('1 unread')).toBeInTheDocument();
      expect(within(other!).getByLabelText('11 unread')).toBeInTheDocument();
    } finally {
      setVisibility('visible');
    }
  });
});

describe('thread', () => {
  it('shows markup in a message as plain text', async () => {
    fake.state.messages['c-1'] = [
      message('m1', t0, 'u-ana', {
        body: '<img src=x onerror="window.hacked=1"><b>bold</b> see https://a.io/x.',
      }),
    ];
    const { container } = renderChatPage();
    expect(await screen.findByText(/<b>bold<\/b>/)).toBeInTheDocument();
    expect(container.querySelector('.chat-bubble img, .chat-bubble b')).toBeNull();
    expect(screen.getByRole('link', { name: 'https://a.io/x' })).toHaveAttribute(
      'rel',
      'noopener noreferrer',
    );
  });

  it('keeps the composer text across conversations and sends it trimmed to the selected one', async () => {
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.type(screen.getByPlaceholderText('Type a message…'), '  draft ');
    await userEvent.click(screen.getByRole('button', { name: /Design/ }));
    const input = await screen.findByPlaceholderText('Type a message…');
    expect(input).toHaveValue('  draft ');
    await userEvent.type(input, '{Enter}');
    await waitFor(() => expect(input).toHaveValue(''));
    expect(fake.requests).toContainEqual({
      method: 'POST',
      path: '/api/chat/channels/c-2/messages',
      body: { body: 'draft' },
    });
  });

  it('a text of spaces cannot be sent', async () => {
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.type(screen.getByPlaceholderText('Type a message…'), '   ');
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
  });

  it.each([
    ['exactly the limit, with spaces around it', ` ${'a'.repeat(10_000)} `, true],
    ['one character over the limit', 'a'.repeat(10_001), false],
  ])('a message of %s', async (_case, text, sendable) => {
    renderChatPage();
    await screen.findByText('hello');
    const input = screen.getByPlaceholderText('Type a message…');
    await userEvent.click(input);
    await userEvent.paste(text);
    expect(screen.getByRole('button', { name: 'Send' })).toHaveProperty('disabled', !sendable);
    const line = screen.queryByText('The message can be at most 10,000 characters.');
    expect(line !== null).toBe(!sendable);
    await userEvent.type(input, '{Enter}');
    await waitFor(() =>
      expect(fake.count('POST', '/api/chat/channels/c-1/messages')).toBe(sendable ? 1 : 0),
    );
  });

  it('text typed while a message is sent stays when the send succeeds', async () => {
    const answer = deferred<unknown>();
    fake.answerOnce('POST', '/api/chat/channels/c-1/messages', () => answer.promise);
    renderChatPage();
    await screen.findByText('hello');
    const input = screen.getByPlaceholderText('Type a message…');
    await userEvent.type(input, 'first{Enter}');
    await userEvent.type(input, ' and then');
    await act(async () => answer.resolve({ data: {} }));
    expect(input).toHaveValue(' and then');
  });

  it('a failed send alerts and keeps the text', async () => {
    fake.failOnce('POST', '/api/chat/channels/c-1/messages', 'Channel is archived');
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.type(screen.getByPlaceholderText('Type a message…'), 'hi{Enter}');
    expect(await screen.findByRole('dialog', { name: 'Message not sent' })).toHaveTextContent(
      'Channel is archived',
    );
    expect(screen.getByPlaceholderText('Type a message…')).toHaveValue('hi');
  });
});

describe('editing', () => {
  beforeEach(() => {
    fake.state.messages['c-1'] = [message('mine', t0, ME, { body: 'first' })];
  });

  async function openEditor() {
    renderChatPage();
    await screen.findByText('first');
    await userEvent.click(screen.getByRole('button', { name: 'Edit message' }));
    return screen.getByRole('textbox', { name: 'Edit message text' });
  }

  const edits = () => fake.requests.filter((request) => request.method === 'PATCH');

  it('Shift+Enter adds a line, Enter saves the trimmed text', async () => {
    const editor = await openEditor();
    expect(editor).toHaveFocus();
    await userEvent.type(editor, '{Shift>}{Enter}{/Shift}more  {Enter}');
    await waitFor(() =>
      expect(edits()).toEqual([
        { method: 'PATCH', path: '/api/chat/messages/mine', body: { body: 'first\nmore' } },
      ]),
    );
    expect(screen.queryByRole('textbox', { name: 'Edit message text' })).toBeNull();
  });

  it('Escape cancels and Enter during composition does not save', async () => {
    const editor = await openEditor();
    await userEvent.type(editor, 'x');
    const composing = new KeyboardEvent('keydown', {
      key: 'Enter',
      bubbles: true,
      isComposing: true,
    });
    act(() => {
      editor.dispatchEvent(composing);
    });
    expect(edits()).toEqual([]);
    await userEvent.type(editor, '{Escape}');
    expect(screen.queryByRole('textbox', { name: 'Edit message text' })).toBeNull();
    expect(edits()).toEqual([]);
  });

  it('a change of surrounding spaces only sends nothing', async () => {
    const editor = await openEditor();
    await userEvent.type(editor, '   {Enter}');
    expect(screen.queryByRole('textbox', { name: 'Edit message text' })).toBeNull();
    expect(edits()).toEqual([]);
  });
});

describe('selection mode', () => {
  it('deletes the picks and leaves selection mode; failures are reported', async () => {
    fake.state.messages['c-1'] = [
      message('a', t0, ME, { body: 'one' }),
      message('b', t0, ME, { body: 'two' }),
      message('o', t0, 'u-ana', { body: 'theirs' }),
    ];
    fake.failOnce('DELETE', '/api/chat/messages/b', 'nope');
    renderChatPage();
    await screen.findByText('one');
    await userEvent.click(screen.getByRole('button', { name: 'Select messages' }));
    const toolbar = screen.getByRole('toolbar', { name: 'Selected messages' });
    expect(screen.getAllByRole('checkbox', { name: 'Select message' })).toHaveLength(2);
    await userEvent.click(screen.getByText('one'));
    expect(within(toolbar).getByText('1 selected')).toBeInTheDocument();
    expect(within(toolbar).getByRole('checkbox', { name: 'Select all' })).toHaveProperty(
      'indeterminate',
      true,
    );
    await userEvent.click(within(toolbar).getByRole('checkbox', { name: 'Select all' }));
    await userEvent.click(within(toolbar).getByRole('button', { name: 'Delete' }));
    const confirm = await screen.findByRole('alertdialog', { name: 'Delete 2 messages?' });
    await userEvent.click(within(confirm).getByRole('button', { name: 'Delete' }));
    expect(
      await screen.findByRole('dialog', { name: '1 message not deleted' }),
    ).toBeInTheDocument();
    expect(screen.queryByText('one')).toBeNull();
    expect(screen.getByText('two')).toBeInTheDocument();
    expect(screen.queryByRole('toolbar')).toBeNull();
  });

  it('a click on an attachment only toggles its message: no viewer, no download question', async () => {
    const attachment = (id: string, fileName: string, mimeType: string) => ({
      id,
      fileName,
      mimeType,
      sizeBytes: 1536,
      fileUrl: `/files/${id}`,
    });
    fake.state.messages['c-1'] = [
      message('a', t0, ME, {
        body: 'mine',
        attachments: [
          attachment('p1', 'cat.png', 'image/png'),
          attachment('f1', 'notes.zip', 'application/zip'),
        ],
      }),
      message('o', t0, 'u-ana', {
        body: 'theirs',
        attachments: [attachment('p2', 'dog.png', 'image/png')],
      }),
    ];
    renderChatPage();
    await screen.findByText('mine');
    await userEvent.click(screen.getByRole('button', { name: 'Select messages' }));
    const toolbar = screen.getByRole('toolbar', { name: 'Selected messages' });

    await userEvent.click(screen.getByRole('button', { name: 'View photo cat.png' }));
    expect(within(toolbar).getByText('1 selected')).toBeInTheDocument();
    await userEvent.click(screen.getByTitle('Download notes.zip'));
    expect(within(toolbar).getByText('0 selected')).toBeInTheDocument();
    // Someone else's message cannot be picked, and its photo does not open either.
    await userEvent.click(screen.getByRole('button', { name: 'View photo dog.png' }));
    expect(within(toolbar).getByText('0 selected')).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
});

describe('new conversation', () => {
  it('a group with a blank name is refused before anything is sent', async () => {
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.click(screen.getByRole('button', { name: 'New' }));
    const dialog = screen.getByRole('dialog', { name: 'New conversation' });
    await userEvent.click(within(dialog).getByRole('button', { name: 'Group Channel' }));
    await userEvent.type(within(dialog).getByPlaceholderText('e.g. Marketing Team'), '   ');
    await userEvent.click(await within(dialog).findByRole('checkbox', { name: /Bo Chen/ }));
    await userEvent.click(within(dialog).getByRole('button', { name: 'Start Conversation' }));
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Give the group a name.');
    expect(fake.count('POST', '/api/chat/channels')).toBe(0);
  });

  it('creates a direct conversation and selects it', async () => {
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.click(screen.getByRole('button', { name: 'New' }));
    const dialog = screen.getByRole('dialog', { name: 'New conversation' });
    await userEvent.click(await within(dialog).findByRole('radio', { name: /Ana Lima/ }));
    await userEvent.click(within(dialog).getByRole('radio', { name: /Bo Chen/ }));
    fake.state.channels = [
      ...fake.state.channels,
      channel({ id: 'new-channel', type: 'DIRECT', members: [me, bo] }),
    ];
    await userEvent.click(within(dialog).getByRole('button', { name: 'Start Conversation' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(fake.requests).toContainEqual({
      method: 'POST',
      path: '/api/chat/channels',
      body: { type: 'DIRECT', memberIds: ['u-bo'] },
    });
    await waitFor(() =>
      expect(fake.count('GET', '/api/chat/channels/new-channel/messages')).toBe(1),
    );
  });

  /** The New conversation dialog with Bo picked; the service will list the new channel. */
  async function pickBoForNewConversation() {
    renderChatPage();
    await screen.findByText('hello');
    // The page's first list, and the store's refresh after marking read (with the sign-in one).
    await waitFor(() => expect(fake.count('GET', '/api/chat/channels')).toBe(2));
    await userEvent.click(screen.getByRole('button', { name: 'New' }));
    const dialog = screen.getByRole('dialog', { name: 'New conversation' });
    await userEvent.click(await within(dialog).findByRole('radio', { name: /Bo Chen/ }));
    fake.state.channels = [
      ...fake.state.channels,
      channel({ id: 'new-channel', type: 'DIRECT', members: [me, bo] }),
    ];
    return dialog;
  }

  it('selects the new conversation even when a live reload supersedes its own', async () => {
    const dialog = await pickBoForNewConversation();
    const overtaken = deferred<unknown>();
    fake.answerOnce('GET', '/api/chat/channels', () => overtaken.promise);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Start Conversation' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    live('channel_created', null);
    // The live reload waits for the running one, whose reply without the new conversation is dropped.
    await act(async () => overtaken.resolve({ data: [direct, group] }));
    await waitFor(() =>
      expect(fake.count('GET', '/api/chat/channels/new-channel/messages')).toBe(1),
    );
    expect(fake.count('GET', '/api/chat/channels/c-1/messages')).toBe(1);
  });

  it('a failed reload drops its selection: a later reload does not jump to it', async () => {
    const dialog = await pickBoForNewConversation();
    fake.failOnce('GET', '/api/chat/channels', 'offline');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Start Conversation' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const lists = fake.count('GET', '/api/chat/channels');
    live('channel_updated', null);
    await waitFor(() => expect(fake.count('GET', '/api/chat/channels')).toBeGreaterThan(lists));
    await screen.findByRole('button', { name: /Bo Chen/ });
    expect(fake.count('GET', '/api/chat/channels/new-channel/messages')).toBe(0);
    expect(screen.getByText('hello')).toBeInTheDocument();
  });
});

describe('group settings', () => {
  async function openSettings() {
    window.history.replaceState(null, '', '/?channel=c-2');
    renderChatPage();
    await screen.findByText('No messages yet — say hello!');
    await userEvent.click(screen.getByRole('button', { name: 'Group settings' }));
    return screen.getByRole('dialog', { name: 'Group settings' });
  }

  it('the add list leaves out members', async () => {
    const dialog = await openSettings();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    expect(await within(dialog).findByRole('checkbox', { name: /Bo Chen/ })).toBeInTheDocument();
    expect(within(dialog).queryByRole('checkbox', { name: /Ana Lima/ })).toBeNull();
  });

  it('says so when everyone is already a member', async () => {
    fake.state.users = fake.state.users.filter((user) => user.id !== 'u-bo');
    const dialog = await openSettings();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Add' }));
    expect(
      await within(dialog).findByText('Everyone in your company is already in this group.'),
    ).toBeInTheDocument();
  });

  it('a failed rename shows the service text in the error line', async () => {
    fake.failOnce('PATCH', '/api/chat/channels/c-2', 'Name taken');
    const dialog = await openSettings();
    const field = within(dialog).getByRole('textbox', { name: 'Group name' });
    expect(within(dialog).getByRole('button', { name: 'Save name' })).toBeDisabled();
    await userEvent.clear(field);
    await userEvent.type(field, ' Studio ');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save name' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Name taken');
    expect(fake.requests).toContainEqual({
      method: 'PATCH',
      path: '/api/chat/channels/c-2',
      body: { name: 'Studio' },
    });
  });

  it('leaving asks first, closes the dialog and reloads', async () => {
    const dialog = await openSettings();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Leave group' }));
    const confirm = await screen.findByRole('alertdialog', { name: 'Leave this group?' });
    fake.state.channels = [direct];
    await userEvent.click(within(confirm).getByRole('button', { name: 'Leave' }));
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Group settings' })).toBeNull(),
    );
    expect(fake.requests).toContainEqual({
      method: 'DELETE',
      path: `/api/chat/channels/c-2/members/${ME}`,
    });
    await screen.findByText('hello');
  });
});

describe('archived group', () => {
  const archivedGroup = { ...group, id: 'c-3', name: 'Old', archivedAt: t0.toISOString() };

  async function openArchived(extra: Partial<Channel> = {}) {
    fake.state.archived = [{ ...archivedGroup, ...extra }];
    fake.state.messages['c-3'] = [message('mine', t0, ME, { body: 'my old words' })];
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.click(screen.getByRole('button', { name: 'Show archived groups' }));
    await userEvent.click(await screen.findByRole('button', { name: /^Old/ }));
    await screen.findByText('my old words');
  }

  it('takes no new words: no composer, no edit, and a line that says why', async () => {
    await openArchived();
    expect(screen.getByRole('status')).toHaveTextContent(
      'This group is archived. Restore it to send messages again.',
    );
    expect(screen.queryByPlaceholderText('Type a message…')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Edit message' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Copy message' })).toBeInTheDocument();
  });

  it('a search result from it is labelled with its name and opens it as the archived list does', async () => {
    fake.state.archived = [archivedGroup];
    const words = { ...message('mine', t0, ME, { body: 'my old words' }), channelId: 'c-3' };
    fake.state.messages['c-3'] = [words];
    fake.answerOnce('GET', '/api/chat/search?q=old', async () => ({
      data: [{ message: words, ranges: [{ start: 3, end: 6 }] }],
    }));
    for (const cursor of ['before', 'after'])
      fake.answerOnce('GET', `/api/chat/channels/c-3/messages?${cursor}=mine`, async () => ({
        data: [],
      }));
    renderChatPage();
    await screen.findByText('hello');
    fireEvent.change(screen.getByRole('combobox', { name: 'Search chat' }), {
      target: { value: 'old' },
    });
    const results = await screen.findByRole('group', { name: 'Old' });
    await userEvent.click(within(results).getByRole('option'));
    expect(await screen.findByText('my old words')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('This group is archived.');
    expect(screen.getByRole('button', { name: 'Back to conversations' })).toBeInTheDocument();
  });

  it('still lets a member delete their own messages, one or selected', async () => {
    fake.state.archived = [archivedGroup];
    fake.state.messages['c-3'] = [
      message('mine', t0, ME, { body: 'my old words' }),
      message('more', t0, ME, { body: 'more old words' }),
      message('hers', t0, 'u-ana', { body: 'her old words' }),
    ];
    renderChatPage();
    await screen.findByText('hello');
    await userEvent.click(screen.getByRole('button', { name: 'Show archived groups' }));
    await userEvent.click(await screen.findByRole('button', { name: /^Old/ }));
    await screen.findByText('my old words');
    expect(screen.getAllByRole('button', { name: 'Delete message' })).toHaveLength(2);

    await userEvent.click(screen.getAllByRole('button', { name: 'Delete message' })[0]!);
    const confirm = await screen.findByRole('alertdialog', { name: 'Delete this message?' });
    await userEvent.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(fake.count('DELETE', '/api/chat/messages/mine')).toBe(1));

    await userEvent.click(screen.getByRole('button', { name: 'Select messages' }));
    const toolbar = screen.getByRole('toolbar', { name: 'Selected messages' });
    await userEvent.click(screen.getByText('more old words'));
    await userEvent.click(within(toolbar).getByRole('button', { name: 'Delete' }));
    const many = await screen.findByRole('alertdialog', { name: /^Delete/ });
    await userEvent.click(within(many).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(fake.count('DELETE', '/api/chat/messages/more')).toBe(1));
    expect(fake.count('DELETE', '/api/chat/messages/hers')).toBe(0);
  });

  it('offers no restore to a member who is not an admin', async () => {
    await openArchived({ isAdmin: false });
    expect(screen.getByRole('status')).toHaveTextContent('Only its admins can restore it.');
    expect(screen.queryByRole('button', { name: 'Restore group' })).toBeNull();
  });

  it.each([
    [
      'the thread',
      async () => {
        await userEvent.click(screen.getByRole('button', { name: 'Restore group' }));
      },
    ],
    [
      'group settings',
      async () => {
        await userEvent.click(screen.getByRole('button', { name: 'Group settings' }));
        const dialog = screen.getByRole('dialog', { name: 'Group settings' });
        await userEvent.click(within(dialog).getByRole('button', { name: 'Restore group' }));
        const confirm = await screen.findByRole('alertdialog', { name: 'Restore this group?' });
        await userEvent.click(within(confirm).getByRole('button', { name: 'Restore' }));
      },
    ],
  ])('restored from %s, it is selected in the normal list', async (_case, restore) => {
    await openArchived();
    fake.state.archived = [];
    fake.state.channels = [direct, group, { ...archivedGroup, archivedAt: null }];
    await restore();
    expect(await screen.findByRole('button', { name: 'Show archived groups' })).toBeInTheDocument();
    expect(fake.requests).toContainEqual({
      method: 'PATCH',
      path: '/api/chat/channels/c-3',
      body: { archived: false },
    });
    expect(await screen.findByPlaceholderText('Type a message…')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Old' })).toBeInTheDocument();
    expect(screen.getByText('my old words')).toBeInTheDocument();
  });
});

describe('files', () => {
  const record = (id: string, fileName: string, mimeType: string) => ({
    id,
    fileName,
    mimeType,
    sizeBytes: 1536,
    fileUrl: `/files/${id}`,
  });
  const uploadPath = '/api/chat/attachments/upload';
  const pick = (...files: File[]) =>
    userEvent.upload(screen.getByLabelText('Choose files'), files, { applyAccept: false });

  it('attaches chosen files as chips and sends them with the text', async () => {
    renderChatPage();
    await screen.findByText('hello');
    fake.answerOnce('UPLOAD', uploadPath, async () => ({
      data: record('a1', 'a.pdf', 'application/pdf'),
    }));
    fake.answerOnce('UPLOAD', uploadPath, async () => ({
      data: record('a2', 'b.png', 'image/png'),
    }));
    await pick(
      new File(['a'], 'a.pdf', { type: 'application/pdf' }),
      new File(['b'], 'b.png', { type: 'image/png' }),
    );
    const chips = await screen.findByRole('list', { name: 'Attachments to send' });
    expect(
      within(chips)
        .getAllByRole('listitem')
        .map((chip) => chip.textContent),
    ).toEqual(['a.pdf', 'b.png']);
    await userEvent.click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() =>
      // Other requests (the list and unread refreshes) may come after the send.
      expect(fake.requests).toContainEqual({
        method: 'POST',
        path: '/api/chat/channels/c-1/messages',
        body: {
          attachments: [
            record('a1', 'a.pdf', 'application/pdf'),
            record('a2', 'b.png', 'image/png'),
          ],
        },
      }),
    );
    expect(screen.queryByRole('list', { name: 'Attachments to send' })).toBeNull();
  });

  it('a removed chip is not sent, and a refused file is reported without reaching the service', async () => {
    renderChatPage();
    await screen.findByText('hello');
    fake.answerOnce('UPLOAD', uploadPath, async () => ({
      data: record('a1', 'a.pdf', 'application/pdf'),
    }));
    await pick(
      new File(['a'], 'a.pdf', { type: 'application/pdf' }),
      new File(['z'], 'z.zip', { type: 'application/zip' }),
    );
    const alert = await screen.findByRole('dialog', { name: "Some files weren't attached" });
    expect(alert).toHaveTextContent('"z.zip" isn\'t a supported file type.');
    expect(fake.count('UPLOAD', uploadPath)).toBe(1);
    await userEvent.click(within(alert).getByRole('button', { name: 'OK' }));
    await userEvent.click(screen.getByRole('button', { name: 'Remove a.pdf' }));
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
  });

  it('files dropped on the thread are uploaded and sent at once, text left alone', async () => {
    renderChatPage();
    await screen.findByText('hello');
    fireEvent.change(screen.getByLabelText('Message'), { target: { value: 'draft' } });
    fake.answerOnce('UPLOAD', uploadPath, async () => ({
      data: record('a1', 'a.pdf', 'application/pdf'),
    }));
    const thread = screen.getByRole('region', { name: 'Conversation' });
    const files = [new File(['a'], 'a.pdf', { type: 'application/pdf' })];
    const dataTransfer = { types: ['Files'], files, dropEffect: 'none' };
    fireEvent.dragEnter(thread, { dataTransfer });
    expect(screen.getByText('Drop to send to Ana Lima')).toBeInTheDocument();
    fireEvent.drop(thread, { dataTransfer });
    expect(screen.queryByText('Drop to send to Ana Lima')).toBeNull();
    await waitFor(() =>
      // Other requests (the list and unread refreshes) may come after the send.
      expect(fake.requests).toContainEqual({
        method: 'POST',
        path: '/api/chat/channels/c-1/messages',
        body: { attachments: [record('a1', 'a.pdf', 'application/pdf')] },
      }),
    );
    expect(screen.getByLabelText('Message')).toHaveValue('draft');
  });

  it('shows pictures as buttons and other files as rows that download', async () => {
    const createObjectURL = vi.fn(() => 'blob:x');
    Object.assign(URL, { createObjectURL, revokeObjectURL: vi.fn() });
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    fake.state.messages['c-1'] = [
      message('m1', t0, 'u-ana', {
        body: '',
        attachments: [
          record('p1', 'cat.png', 'image/png'),
          record('f1', 'notes.txt', 'text/plain'),
        ],
      }),
    ];
    renderChatPage();
    expect(await screen.findByRole('button', { name: 'View photo cat.png' })).toBeInTheDocument();
    const row = screen.getByTitle('Download notes.txt');
    expect(row).toHaveTextContent('1.5 KB');
    await userEvent.click(row);
    const confirm = await screen.findByRole('alertdialog', { name: 'Download this file?' });
    expect(confirm).toHaveTextContent('"notes.txt" (1.5 KB) will be saved to your device.');
    await userEvent.click(within(confirm).getByRole('button', { name: 'Download' }));
    await waitFor(() => expect(click).toHaveBeenCalledTimes(1));
    expect(createObjectURL).toHaveBeenCalledTimes(1);
    click.mockRestore();
    expect(fake.count('DOWNLOAD', '/api/chat/attachments/f1/download')).toBe(1);
  });

  it("typing keeps the attachments' actions one object, so the files need not draw again", async () => {
    fake.state.messages['c-1'] = [
      message('m1', t0, 'u-ana', {
        body: '',
        attachments: [record('f1', 'notes.txt', 'text/plain')],
      }),
    ];
    renderChatPage();
    await screen.findByTitle('Download notes.txt');
    const shown = hooks.threadFiles.at(-1);
    const from = hooks.threadFiles.length;
    await userEvent.type(screen.getByLabelText('Message'), 'hi');
    expect(screen.getByLabelText('Message')).toHaveValue('hi');
    expect(hooks.threadFiles.slice(from).filter((files) => files !== shown)).toEqual([]);
  });
});
