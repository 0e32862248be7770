import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactElement } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { NetworkFailure } from '../../core/api/failure';
import { chatApi } from '../chatApi';
import { NewConversationDialog } from '../conversations/NewConversationDialog';
import { AddMembersPanel } from '../groups/AddMembersPanel';
import { channel, member, ME } from '../testing/fixtures';

vi.mock('../chatApi', async (importOriginal) => {
  const original = await importOriginal<typeof import('../chatApi')>();
  return { ...original, chatApi: { ...original.chatApi, users: { list: vi.fn() } } };
});

const list = vi.mocked(chatApi.users.list);
const group = channel({ id: 'c-2', type: 'GROUP', name: 'Design', members: [member(ME, 'Me')] });
const nothing = () => undefined;

describe('people lists when loading the people fails', () => {
  beforeEach(() => list.mockReset());

  it.each<[string, () => ReactElement, string]>([
    [
      'New conversation',
      () => <NewConversationDialog onClose={nothing} onCreated={nothing} />,
      'radio',
    ],
    [
      'Add members',
      () => (
        <AddMembersPanel
          group={group}
          onClose={nothing}
          onAdded={async () => {}}
          onError={nothing}
        />
      ),
      'checkbox',
    ],
  ])('%s shows the failure and loads again on retry', async (_name, view, pickRole) => {
    list.mockRejectedValueOnce(new NetworkFailure());
    render(view());
    const failure = await screen.findByRole('alert');
    expect(failure).toHaveTextContent(
      'Couldn’t load people. Couldn’t reach Orvane. Check your connection and try again.',
    );

    list.mockResolvedValueOnce([{ id: 'u-bo', fullName: 'Bo Chen', email: 'bo@example.com' }]);
    await userEvent.click(within(failure).getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole(pickRole, { name: /Bo Chen/ })).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(list).toHaveBeenCalledTimes(2);
  });
});
