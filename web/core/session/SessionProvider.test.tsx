import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPage } from './loadPage';
import { SessionProvider } from './SessionProvider';
import { useSession } from './sessionContext';
import { readToken, storeToken } from './token';

vi.mock('./loadPage', () => ({ loadPage: vi.fn() }));

const fetchMock = vi.fn<typeof fetch>();

function Show() {
  const { user, loading, unreachable, logout } = useSession();
  return (
    <>
      <p>{loading ? 'loading' : (user?.fullName ?? 'nobody')}</p>
      {unreachable && <p>unreachable</p>}
      <button onClick={() => void logout()}>Log out</button>
    </>
  );
}

function renderSession(onLogout?: () => void) {
  render(
    <SessionProvider onLogout={onLogout}>
      <Show />
    </SessionProvider>,
  );
}

function me(status: number, body: object) {
  return new Response(JSON.stringify(body), { status });
}

describe('session', () => {
  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
    vi.mocked(loadPage).mockReset();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('ends loading at once without a stored token, asking nothing', () => {
    renderSession();
    expect(screen.getByText('nobody')).toBeInTheDocument();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('loads the user for a stored token', async () => {
    storeToken('tok');
    fetchMock.mockResolvedValue(me(200, { id: 'u1', fullName: 'Ada Lovelace' }));
    renderSession();
    expect(screen.getByText('loading')).toBeInTheDocument();
    expect(await screen.findByText('Ada Lovelace')).toBeInTheDocument();
  });

  it.each([
    ['a refusal', 500, '{}'],
    ['a success that is not JSON', 200, 'not json'],
  ])('signs out when the first check meets %s', async (_name, status, body) => {
    storeToken('tok');
    fetchMock.mockResolvedValue(new Response(body, { status }));
    renderSession();
    await vi.waitFor(() => expect(loadPage).toHaveBeenCalledWith('/login'));
    expect(readToken()).toBeNull();
  });

  it('keeps the session while the service cannot be reached, asking again every 3 s', async () => {
    vi.useFakeTimers();
    storeToken('tok');
    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
    renderSession();
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(screen.getByText('loading')).toBeInTheDocument();
    expect(screen.getByText('unreachable')).toBeInTheDocument();

    fetchMock.mockResolvedValue(me(200, { id: 'u1', fullName: 'Ada Lovelace' }));
    await act(() => vi.advanceTimersByTimeAsync(3000));
    expect(screen.getByText('Ada Lovelace')).toBeInTheDocument();
    expect(screen.queryByText('unreachable')).toBeNull();

    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
    await act(async () => {
      document.dispatchEvent(new Event('visibilitychange'));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(screen.getByText('Ada Lovelace')).toBeInTheDocument();
    expect(loadPage).not.toHaveBeenCalled();
    expect(readToken()).toBe('tok');
  });

  it('signs out a page restored from the back-forward cache without a token', () => {
    renderSession();
    act(() => {
      window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    });
    expect(loadPage).toHaveBeenCalledWith('/login');
  });

  it('logs out: unread reset first, the service told, storage cleared', async () => {
    storeToken('tok');
    localStorage.setItem('orvane-v3-theme-v2', 'monokai');
    fetchMock.mockResolvedValueOnce(me(200, { id: 'u1', fullName: 'Ada Lovelace' }));
    const onLogout = vi.fn();
    renderSession(onLogout);
    await screen.findByText('Ada Lovelace');

    fetchMock.mockRejectedValueOnce(new TypeError('Failed to fetch'));
    act(() => screen.getByRole('button', { name: 'Log out' }).click());
    await vi.waitFor(() => expect(loadPage).toHaveBeenCalledWith('/login'));
    expect(onLogout).toHaveBeenCalledOnce();
    const [url, init] = fetchMock.mock.calls[1]!;
    expect(url).toMatch(/\/auth\/logout$/);
    expect(init).toMatchObject({ method: 'POST', headers: { Authorization: 'Bearer tok' } });
    expect(localStorage.length).toBe(0);
  });
});
