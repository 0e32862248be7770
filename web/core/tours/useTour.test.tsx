import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useEffect, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SessionContext } from '../session/sessionContext';
import type { User } from '../session/user';
import { testUser } from '../testing/users';
import { ModuleTour, PageTour } from './ModuleTour';
import { completeTour } from './tourApi';
import { replayTour } from './tourReplay';
import { CHAT_PAGE_TOUR } from './tours';

vi.mock('./tourApi', () => ({ completeTour: vi.fn() }));

const person: User = testUser({ fullName: 'Priya Shah', email: 'priya@example.test' });

let replaceUser: (user: User) => void = () => undefined;

/** The session, the side bar's markers (shown or not) and the chat page's markers. */
function Page({ start, sideBar }: { start: User; sideBar: boolean }) {
  const [user, setUser] = useState<User | null>(start);
  useEffect(() => {
    replaceUser = setUser;
  }, []);
  const session = {
    user,
    loading: false,
    unreachable: false,
    setUser,
    logout: async () => undefined,
  };
  return (
    <SessionContext.Provider value={session}>
      {sideBar && ['nav-chat', 'nav-library', 'nav-scrum'].map((m) => <a key={m} data-tour={m} />)}
      <button data-tour="chat-new">New</button>
      <form data-tour="chat-composer" />
      <ModuleTour />
      <PageTour tour={CHAT_PAGE_TOUR} />
      <p>seen: {user?.toursSeen.join(',')}</p>
    </SessionContext.Provider>
  );
}

describe('tours started by the user record', () => {
  beforeEach(() => {
    // jsdom lays nothing out: give every element room, so only missing markers are hidden.
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockReturnValue(
      new DOMRect(10, 10, 100, 40),
    );
    vi.mocked(completeTour).mockReset();
    vi.mocked(completeTour).mockImplementation(async (id) => [id]);
  });
  afterEach(() => vi.restoreAllMocks());

  it('runs the app tour first and the page tour once the app tour is stored', async () => {
    render(<Page start={person} sideBar />);
    await screen.findByRole('dialog', { name: 'Chat' });
    expect(screen.getAllByRole('dialog')).toHaveLength(1);

    await userEvent.click(screen.getByRole('button', { name: 'Skip tour' }));
    expect(completeTour).toHaveBeenCalledWith('team-chat');
    await screen.findByRole('dialog', { name: 'Start a conversation' });
    expect(screen.getByText('Step 1 of 2')).toBeInTheDocument();
    expect(screen.getByText('seen: team-chat')).toBeInTheDocument();
  });

  it('restarts an unfinished tour at its first step when the user record is replaced', async () => {
    render(<Page start={{ ...person, toursSeen: ['team-chat'] }} sideBar={false} />);
    await screen.findByRole('dialog', { name: 'Start a conversation' });
    await userEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(screen.getByText('Step 2 of 2')).toBeInTheDocument();

    act(() => replaceUser({ ...person, toursSeen: ['team-chat'] }));
    expect(await screen.findByText('Step 1 of 2')).toBeInTheDocument();
  });

  it('keeps the keyboard in the card and gives the focus back afterwards', async () => {
    const seen = ['team-chat', 'chat-page'];
    vi.mocked(completeTour).mockResolvedValue(seen);
    render(<Page start={{ ...person, toursSeen: seen }} sideBar={false} />);
    const opener = screen.getByRole('button', { name: 'New' });
    opener.focus();
    act(() => replayTour('chat-page'));
    await screen.findByRole('dialog', { name: 'Start a conversation' });
    expect(screen.getByRole('button', { name: 'Next' })).toHaveFocus();
    await userEvent.tab();
    expect(screen.getByRole('button', { name: 'Skip tour' })).toHaveFocus();
    await userEvent.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'Next' })).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    await userEvent.tab({ shift: true });
    await userEvent.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'Skip tour' })).toHaveFocus();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(opener).toHaveFocus();
  });

  it('keeps the list as it was when the completion is refused', async () => {
    vi.mocked(completeTour).mockRejectedValue(new Error('Request failed: 500'));
    render(<Page start={{ ...person, toursSeen: ['team-chat'] }} sideBar={false} />);
    await screen.findByRole('dialog', { name: 'Start a conversation' });
    await userEvent.click(screen.getByRole('button', { name: 'Skip tour' }));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(completeTour).toHaveBeenCalledWith('chat-page');
    expect(screen.getByText('seen: team-chat')).toBeInTheDocument();
  });
});
