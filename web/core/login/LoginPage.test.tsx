import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SessionContext, type SessionState } from '../session/sessionContext';
import { readToken } from '../session/token';
import { ThemeProvider } from '../themes/ThemeProvider';
import { LoginPage } from './LoginPage';

const fetchMock = vi.fn<typeof fetch>();
const signedOut: SessionState = {
  user: null,
  loading: false,
  unreachable: false,
  setUser: () => undefined,
  logout: async () => undefined,
};

function reply(status: number, body: string) {
  return new Response(body, { status });
}

function renderPage() {
  render(
    <ThemeProvider>
      <SessionContext.Provider value={signedOut}>
        <MemoryRouter initialEntries={['/login']}>
          <LoginPage />
        </MemoryRouter>
      </SessionContext.Provider>
    </ThemeProvider>,
  );
}

async function reachCodeStep(user: ReturnType<typeof userEvent.setup>) {
  fetchMock.mockResolvedValueOnce(reply(200, '{}'));
  await user.type(screen.getByLabelText('Email'), '  ada@example.com {Enter}');
  await screen.findByLabelText('Sign-in code');
}

describe('one-time-code page', () => {
  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('asks for a code with the trimmed address and shows it in bold', async () => {
    const user = userEvent.setup();
    renderPage();
    expect(screen.getByRole('button', { name: 'Send code' })).toBeDisabled();
    await reachCodeStep(user);
    const [, init] = fetchMock.mock.calls[0]!;
    expect(init?.body).toBe('{"email":"ada@example.com"}');
    expect(init?.credentials).toBeUndefined();
    expect(screen.getByText('ada@example.com').tagName).toBe('B');
  });

  it('keeps only six digits in the code and enables Sign in at exactly six', async () => {
    const user = userEvent.setup();
    renderPage();
    await reachCodeStep(user);
    const field = screen.getByLabelText('Sign-in code');
    await user.type(field, '1a2 3-4x5');
    expect(field).toHaveValue('12345');
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeDisabled();
    await user.type(field, '67');
    expect(field).toHaveValue('123456');
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeEnabled();
  });

  it.each([
    [
      'the service’s error text',
      () => reply(400, '{"error":"That code is not right."}'),
      'That code is not right.',
    ],
    [
      'the fallback for a refusal without text',
      () => reply(500, 'busy'),
      'Something went wrong. Please try again.',
    ],
    ['a success without a token', () => reply(200, '{}'), 'Sign-in failed. Please try again.'],
  ])('shows %s and stores nothing', async (_name, response, message) => {
    const user = userEvent.setup();
    renderPage();
    await reachCodeStep(user);
    fetchMock.mockResolvedValueOnce(response());
    await user.type(screen.getByLabelText('Sign-in code'), '123456{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(readToken()).toBeNull();
    expect(screen.getByLabelText('Sign-in code')).toHaveValue('123456');
  });

  it('says the service cannot be reached when the request fails', async () => {
    const user = userEvent.setup();
    renderPage();
    fetchMock.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    await user.type(screen.getByLabelText('Email'), 'ada@example.com{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Can’t reach Orvane. Check your connection.',
    );
    expect(screen.getByLabelText('Email')).toHaveValue('ada@example.com');
  });

  it('holds "Resend code" for 60 seconds, then sends again; another email goes back', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    renderPage();
    await reachCodeStep(user);
    expect(screen.getByRole('button', { name: 'Resend code in 60s' })).toBeDisabled();
    await act(() => vi.advanceTimersByTimeAsync(59_000));
    expect(screen.getByRole('button', { name: 'Resend code in 1s' })).toBeDisabled();
    await act(() => vi.advanceTimersByTimeAsync(1_000));

    fetchMock.mockResolvedValueOnce(reply(200, '{}'));
    await user.click(screen.getByRole('button', { name: 'Resend code' }));
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(await screen.findByRole('button', { name: 'Resend code in 60s' })).toBeDisabled();

    await user.click(screen.getByRole('button', { name: 'Use another email' }));
    expect(screen.getByLabelText('Email')).toHaveValue('ada@example.com');
  });
});
