import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ApiClient } from '../core/api/client';
import { DialogProvider } from '../core/dialogs/DialogProvider';
import type { Member } from './companyApi';
import { UsersRolesPage } from './UsersRolesPage';

const PRIYA: Member = {
  id: 'u_1',
  fullName: 'Priya Shah',
  email: 'priya@test',
  role: 'USER',
  createdAt: '2026-01-05T10:00:00.000Z',
  scheduledRemovalAt: null,
};
const AVERY: Member = { ...PRIYA, id: 'u_2', fullName: 'Avery Stone', role: 'SUPER_ADMIN' };

/** A service answering from a table of paths; a missing entry is refused with `refusal`. */
function fakeApi(replies: Record<string, unknown>, refusal = 'Request failed: 500') {
  const answer = vi.fn((method: string, path: string) => {
    const key = `${method} ${path}`;
    return key in replies ? Promise.resolve(replies[key]) : Promise.reject(new Error(refusal));
  });
  const api = {
    get: (path: string) => answer('GET', path),
    post: (path: string) => answer('POST', path),
    put: (path: string) => answer('PUT', path),
    patch: (path: string) => answer('PATCH', path),
    delete: (path: string) => answer('DELETE', path),
  } as unknown as ApiClient;
  return { api, answer };
}

const LOADED = {
  'GET /api/company/members': { data: [PRIYA, AVERY] },
  'GET /api/company/invites': {
    data: [{ id: 'i_1', email: 'nina@test', role: 'OJT_TRAINEE', expiresAt: '', expired: true }],
  },
  'GET /auth/me': { companyName: 'Orvane Demo' },
  'GET /api/company/module-access': {
    data: { roles: ['USER'], modules: ['TEAM_CHAT', 'FLEET'], access: { USER: ['TEAM_CHAT'] } },
  },
};

function renderPage(api: ApiClient) {
  render(
    <DialogProvider>
      <UsersRolesPage api={api} />
    </DialogProvider>,
  );
}

describe('the Users & Roles page', () => {
  it('says so when the team cannot be loaded, whatever the service said', async () => {
    const { api } = fakeApi({ 'GET /auth/me': { companyName: 'Orvane Demo' } }, 'Nope.');
    renderPage(api);
    expect(await screen.findByText('Failed to load team.')).toBeInTheDocument();
  });

  it('shows the team, a Super Admin without choices, and an expired invite', async () => {
    const { api } = fakeApi(LOADED);
    renderPage(api);
    const avery = (await screen.findByText('Avery Stone')).closest('tr')!;
    expect(within(avery).getByText('Super Admin')).toBeInTheDocument();
    expect(within(avery).queryByRole('combobox')).toBeNull();
    expect(within(avery).queryByRole('button')).toBeNull();
    expect(screen.getByRole('combobox', { name: 'Role of Priya Shah' })).toHaveValue('USER');
    expect(screen.getByText('On the Job Training · Expired')).toBeInTheDocument();
    expect(screen.getByText('Orvane Demo')).toBeInTheDocument();
    // A module the catalogue does not know is listed under Other.
    expect(await screen.findByRole('columnheader', { name: 'Other' })).toBeInTheDocument();
    expect(screen.getByRole('checkbox', { name: 'User can use Fleet' })).not.toBeChecked();
    expect(screen.getByRole('checkbox', { name: 'All modules for User' })).toHaveProperty(
      'indeterminate',
      true,
    );
  });

  it('shows the refusal of a role change and keeps the role', async () => {
    const user = userEvent.setup();
    const { api } = fakeApi(LOADED, 'Your company needs at least one Company Admin.');
    renderPage(api);
    await user.selectOptions(
      await screen.findByRole('combobox', { name: 'Role of Priya Shah' }),
      'SALES_REP',
    );
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Your company needs at least one Company Admin.',
    );
    expect(screen.getByRole('combobox', { name: 'Role of Priya Shah' })).toHaveValue('USER');
  });

  it('shows a scheduled removal with its date and a Cancel button', async () => {
    const user = userEvent.setup();
    const scheduled = { ...PRIYA, scheduledRemovalAt: '2026-03-01T00:00:00.000Z' };
    const { api } = fakeApi({
      ...LOADED,
      'POST /api/company/members/u_1/remove': { data: { removed: false, member: scheduled } },
    });
    renderPage(api);
    await user.click(await screen.findByRole('button', { name: 'Remove Priya Shah from company' }));
    const panel = screen.getByRole('region', { name: 'Remove Priya Shah from your company?' });
    const date = within(panel).getByLabelText('Removal date');
    await user.click(date);
    expect(within(panel).getByRole('button', { name: 'Schedule Removal' })).toBeDisabled();
    await user.type(date, '2026-03-01');
    await user.click(within(panel).getByRole('button', { name: 'Schedule Removal' }));
    const row = screen.getByText('Priya Shah').closest('tr')!;
    expect(await within(row).findByRole('button', { name: 'Cancel' })).toBeInTheDocument();
    // The day picked, in the reader's locale, wherever they are.
    const day = new Date(Date.UTC(2026, 2, 1)).toLocaleDateString(undefined, {
      month: 'short',
      day: 'numeric',
      year: 'numeric',
      timeZone: 'UTC',
    });
    expect(within(row).getByText(day)).toBeInTheDocument();
  });

  it('sends nothing when revoking is not confirmed', async () => {
    const user = userEvent.setup();
    const { api, answer } = fakeApi(LOADED);
    renderPage(api);
    await user.click(await screen.findByRole('button', { name: 'Revoke invite to nina@test' }));
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(answer).not.toHaveBeenCalledWith('DELETE', '/api/company/invites/i_1');
    expect(screen.getByText('nina@test')).toBeInTheDocument();
  });

  it('replaces an expired invite of an address invited again', async () => {
    const user = userEvent.setup();
    const renewed = {
      id: 'i_2',
      email: 'nina@test',
      role: 'USER',
      expiresAt: '2027-02-01T00:00:00.000Z',
      expired: false,
    };
    const { api } = fakeApi({ ...LOADED, 'POST /api/company/invites': { data: renewed } });
    renderPage(api);
    await screen.findByText('nina@test');
    await user.type(screen.getByLabelText('Email address'), 'Nina@test');
    await user.click(screen.getByRole('button', { name: 'Send Invite' }));
    await screen.findByText('Invite sent.');
    const pending = screen.getByRole('region', { name: 'Pending invites' });
    expect(within(pending).getAllByRole('listitem')).toHaveLength(1);
    expect(within(pending).queryByText(/Expired/)).toBeNull();
  });
});
