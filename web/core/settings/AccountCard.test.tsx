import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DialogProvider } from '../dialogs/DialogProvider';
import type { profileApi } from '../profile/profileApi';
import { SessionContext } from '../session/sessionContext';
import type { User } from '../session/user';
import { testUser } from '../testing/users';
import { AccountCard } from './AccountCard';

const uploadPhoto = vi.fn<typeof profileApi.uploadPhoto>();
vi.mock('../profile/profileApi', () => ({
  profileApi: {
    uploadPhoto: (...args: Parameters<typeof profileApi.uploadPhoto>) => uploadPhoto(...args),
  },
}));

let changeUser: (change: (user: User | null) => User | null) => void = () => undefined;

function Settings({ start }: { start: User }) {
  const [user, setUser] = useState<User | null>(start);
  useEffect(() => {
    changeUser = setUser;
  }, []);
  const session = { user, loading: false, unreachable: false, setUser, logout: async () => {} };
  return (
    <SessionContext.Provider value={session}>
      <DialogProvider>{user && <AccountCard user={user} />}</DialogProvider>
      <p>seen: {user?.toursSeen.join(',')}</p>
      <p>photo: {user?.avatarUrl ?? 'none'}</p>
    </SessionContext.Provider>
  );
}

describe('the account card', () => {
  it('keeps a change made to the user record while a photo was uploading', async () => {
    let finishUpload: (url: string) => void = () => undefined;
    uploadPhoto.mockImplementation(() => new Promise((resolve) => (finishUpload = resolve)));
    render(<Settings start={testUser()} />);
    await userEvent.upload(
      screen.getByLabelText('Photo file'),
      new File(['x'], 'me.png', { type: 'image/png' }),
    );
    expect(uploadPhoto).toHaveBeenCalled();

    // A tour finishes while the upload is under way.
    act(() => changeUser((user) => user && { ...user, toursSeen: ['team-chat'] }));
    await act(async () => finishUpload('/files/me.png'));

    expect(await screen.findByText('photo: /files/me.png')).toBeInTheDocument();
    expect(screen.getByText('seen: team-chat')).toBeInTheDocument();
  });
});
