import { render } from '@testing-library/react';
import { DialogProvider } from '../../core/dialogs/DialogProvider';
import { SessionContext, type SessionState } from '../../core/session/sessionContext';
import type { User } from '../../core/session/user';
import { testUser } from '../../core/testing/users';
import { ChatPage } from '../ChatPage';
import { ChannelUpdates } from '../channels/ChannelUpdates';
import { ME } from './fixtures';

export const signedInUser: User = testUser({
  id: ME,
  fullName: 'Me Myself',
  email: 'me@example.com',
});

/** The chat page with the channel store following live events, as the signed-in layout has it. */
export function renderChatPage() {
  const session: SessionState = {
    user: signedInUser,
    loading: false,
    unreachable: false,
    setUser: () => undefined,
    logout: () => Promise.resolve(),
  };
  return render(
    <SessionContext.Provider value={session}>
      <DialogProvider>
        <ChannelUpdates />
        <ChatPage />
      </DialogProvider>
    </SessionContext.Provider>,
  );
}
