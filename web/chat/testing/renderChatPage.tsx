import { render } from '@testing-library/react';
import { DialogProvider } from '../../core/dialogs/DialogProvider';
import { SessionContext, type SessionState } from '../../core/session/sessionContext';
import type { User } from '../../core/session/user';
import { ChatPage } from '../ChatPage';
import { ME } from './fixtures';

export const signedInUser: User = {
  id: ME,
  fullName: 'Me Myself',
  email: 'me@example.com',
  role: 'USER',
  avatarUrl: null,
  modules: ['TEAM_CHAT'],
  companyName: 'Acme',
  toursSeen: [],
  chatSound: null,
  chatSoundVolume: null,
};

export function renderChatPage() {
  const session: SessionState = {
    user: signedInUser,
    loading: false,
    unreachable: false,
    setUser: () => undefined,
    logout: async () => undefined,
  };
  return render(
    <SessionContext.Provider value={session}>
      <DialogProvider>
        <ChatPage />
      </DialogProvider>
    </SessionContext.Provider>,
  );
}
