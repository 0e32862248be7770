import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeTransport, type FakeTransport } from '../testing/fakeTransport';
import { channel, member, message, ME } from '../testing/fixtures';
import type { Message, SearchResult } from '../types';
import { MessageSearch } from './MessageSearch';

const hooks = vi.hoisted(() => ({ fake: undefined as FakeTransport | undefined }));

vi.mock('../chatApi', async (importOriginal) => {
  const original = await importOriginal<typeof import('../chatApi')>();
  const { forwardingTransport } = await import('../testing/fakeTransport');
  return { ...original, chatApi: original.createChatApi(forwardingTransport(() => hooks.fake)) };
});

const t = new Date(2026, 0, 1, 10, 0);
const design = channel({
  id: 'c-2',
  type: 'GROUP',
  name: 'Design',
  members: [member(ME, 'Me Myself'), member('u-ana', 'Ana Lima')],
});
const found = (id: string, body: string, start: number, end: number): SearchResult => ({
  message: { ...message(id, t), channelId: 'c-2', body },
  ranges: [{ start, end }],
});
const searchPath = (q: string) => `/api/chat/search?q=${encodeURIComponent(q)}`;

function renderSearch() {
  const opened: Message[] = [];
  render(
    <MessageSearch
      conversations={[design]}
      myId={ME}
      onSummon={() => undefined}
      onOpen={(opening) => opened.push(opening)}
    />,
  );
  const field = screen.getByRole('combobox', { name: 'Search chat' });
  return { field, opened };
}

describe('message search in the list head', () => {
  beforeEach(() => {
    hooks.fake = fakeTransport();
  });

  it('marks the matched words as text, never as markup', async () => {
    hooks.fake!.answerOnce('GET', searchPath('status'), async () => ({
      data: [found('m1', '<img src=x onerror=alert(1)> status ready', 29, 35)],
    }));
    const { field } = renderSearch();
    fireEvent.change(field, { target: { value: 'status' } });
    const option = await screen.findByRole('option');
    expect(within(option).getByText('status').tagName).toBe('MARK');
    expect(option.querySelector('img')).toBeNull();
    expect(option.textContent).toContain('<img src=x onerror=alert(1)>');
    expect(screen.getByRole('group', { name: 'Design' })).toContainElement(option);
  });

  it('moves through the results with the arrows, opens one with Enter and closes on Escape', async () => {
    hooks.fake!.answerOnce('GET', searchPath('plan'), async () => ({
      data: [found('m2', 'plan B', 0, 4), found('m1', 'plan A', 0, 4)],
    }));
    const { field, opened } = renderSearch();
    fireEvent.change(field, { target: { value: 'plan' } });
    const options = await screen.findAllByRole('option');
    fireEvent.keyDown(field, { key: 'ArrowDown' });
    fireEvent.keyDown(field, { key: 'ArrowDown' });
    expect(options[1]).toHaveAttribute('aria-selected', 'true');
    expect(field).toHaveAttribute('aria-activedescendant', options[1]!.id);
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(opened.map((opening) => opening.id)).toEqual(['m1']);
    expect(screen.queryByRole('listbox')).toBeNull();

    fireEvent.focus(field);
    await screen.findByRole('listbox');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('says when nothing matches, and when the search failed', async () => {
    hooks.fake!.answerOnce('GET', searchPath('zebra'), async () => ({ data: [] }));
    hooks.fake!.failOnce('GET', searchPath('zebras'), 'Couldn’t reach Orvane.');
    const { field } = renderSearch();
    fireEvent.change(field, { target: { value: 'zebra' } });
    await screen.findByText('No messages match “zebra”.');
    fireEvent.change(field, { target: { value: 'zebras' } });
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Couldn’t search your messages. Couldn’t reach Orvane.',
    );
  });

  it('drops the answer to what was typed before', async () => {
    const slow = deferred<unknown>();
    hooks.fake!.answerOnce('GET', searchPath('rep'), () => slow.promise);
    hooks.fake!.answerOnce('GET', searchPath('report'), async () => ({
      data: [found('m2', 'the report', 4, 10)],
    }));
    const { field } = renderSearch();
    fireEvent.change(field, { target: { value: 'rep' } });
    await waitFor(() => expect(hooks.fake!.count('GET', searchPath('rep'))).toBe(1));
    fireEvent.change(field, { target: { value: 'report' } });
    await screen.findByText('the', { exact: false });
    // The late answer is handled in promise callbacks, all run before the next task.
    await act(async () => {
      slow.resolve({ data: [found('m1', 'a reptile', 2, 5)] });
      await new Promise((done) => setTimeout(done, 0));
    });
    expect(screen.getAllByRole('option')).toHaveLength(1);
    expect(screen.queryByText('reptile', { exact: false })).toBeNull();
  });
});
