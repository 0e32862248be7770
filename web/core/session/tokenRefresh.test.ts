import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HOUR_S, makeToken } from '../testing/tokens';
import { readToken, storeToken } from './token';
import { startTokenRefresh } from './tokenRefresh';

const NOW_MS = 1_800_000_000_000;
const NOW_S = NOW_MS / 1000;
const API = 'http://service.test';

function issuedAgo(seconds: number): string {
  return makeToken({ iat: NOW_S - seconds, exp: NOW_S + 7 * 24 * HOUR_S });
}

function reply(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body), { status });
}

describe('token refresh', () => {
  let stop: () => void = () => undefined;
  const fetchMock = vi.fn<typeof fetch>();

  beforeEach(() => {
    vi.useFakeTimers({ now: NOW_MS });
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it.each([
    ['23 h 59 min', false, 24 * HOUR_S - 60],
    ['exactly 24 h', true, 24 * HOUR_S],
    ['25 h', true, 25 * HOUR_S],
  ])('a token %s old is refreshed: %s', async (_name, refreshed, age) => {
    storeToken(issuedAgo(age));
    fetchMock.mockResolvedValue(reply(200, { token: 'renewed' }));
    stop = startTokenRefresh(API);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchMock).toHaveBeenCalledTimes(refreshed ? 1 : 0);
    expect(readToken() === 'renewed').toBe(refreshed);
  });

  it('sends the old token without cookies to /auth/refresh', async () => {
    const old = issuedAgo(25 * HOUR_S);
    storeToken(old);
    fetchMock.mockResolvedValue(reply(200, { token: 'renewed' }));
    stop = startTokenRefresh(API);
    await vi.waitFor(() => expect(readToken()).toBe('renewed'));
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe(`${API}/auth/refresh`);
    expect(init).toMatchObject({
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${old}` },
    });
    expect(init?.credentials).toBeUndefined();
  });

  it.each([
    ['expired', makeToken({ iat: NOW_S - 48 * HOUR_S, exp: NOW_S - 1 })],
    ['without iat', makeToken({ exp: NOW_S + HOUR_S })],
    ['unreadable', 'not-a-token'],
  ])('leaves an %s token alone', async (_name, token) => {
    storeToken(token);
    stop = startTokenRefresh(API);
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('keeps a token that was replaced while the refresh ran', async () => {
    storeToken(issuedAgo(25 * HOUR_S));
    let answer: (response: Response) => void = () => undefined;
    fetchMock.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    stop = startTokenRefresh(API);
    storeToken('signed-in-elsewhere');
    answer(reply(200, { token: 'renewed' }));
    await vi.advanceTimersByTimeAsync(0);
    expect(readToken()).toBe('signed-in-elsewhere');
  });

  it('leaves the user signed in when the refresh is refused with 401', async () => {
    const old = issuedAgo(25 * HOUR_S);
    storeToken(old);
    localStorage.setItem('orvane-v3-theme-v2', 'monokai');
    fetchMock.mockResolvedValue(reply(401, { error: 'expired' }));
    stop = startTokenRefresh(API);
    await vi.advanceTimersByTimeAsync(0);
    expect(readToken()).toBe(old);
    expect(localStorage.getItem('orvane-v3-theme-v2')).toBe('monokai');
  });

  it('starts no second refresh while one is in flight, and checks again hourly', async () => {
    storeToken(issuedAgo(25 * HOUR_S));
    let answer: (response: Response) => void = () => undefined;
    fetchMock.mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    stop = startTokenRefresh(API);
    window.dispatchEvent(new Event('online'));
    expect(fetchMock).toHaveBeenCalledTimes(1);

    answer(reply(500, {}));
    fetchMock.mockResolvedValue(reply(200, { token: 'renewed' }));
    await vi.advanceTimersByTimeAsync(HOUR_S * 1000);
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(readToken()).toBe('renewed');
  });
});
