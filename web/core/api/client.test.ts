import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { API_BASE } from '../config';
import { loadPage } from '../session/loadPage';
import { storeToken } from '../session/token';
import { api } from './client';
import { NetworkFailure } from './failure';

vi.mock('../session/loadPage', () => ({ loadPage: vi.fn() }));

const fetchMock = vi.fn<typeof fetch>();

function answer(status: number, body: string) {
  fetchMock.mockResolvedValue(new Response(body, { status }));
}

describe('request wrapper', () => {
  beforeEach(() => {
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
    vi.mocked(loadPage).mockReset();
  });
  afterEach(() => vi.unstubAllGlobals());

  it('sends JSON with the bearer token and cookies to the API base', async () => {
    storeToken('tok');
    answer(200, '{"data":{"id":"c1"}}');
    await expect(api.post('/api/chat/channels', { name: 'x' })).resolves.toEqual({
      data: { id: 'c1' },
    });
    const [url, init] = fetchMock.mock.calls[0]!;
    expect(url).toBe(`${API_BASE}/api/chat/channels`);
    expect(init).toMatchObject({
      method: 'POST',
      credentials: 'include',
      body: '{"name":"x"}',
      headers: { 'Content-Type': 'application/json', Authorization: 'Bearer tok' },
    });
  });

  it('sends no Authorization header without a token, and lets caller headers win', async () => {
    answer(200, '{}');
    await api.delete('/api/x', { 'Content-Type': 'text/plain' });
    const init = fetchMock.mock.calls[0]![1]!;
    expect(init.headers).toEqual({ 'Content-Type': 'text/plain' });
    expect(init.body).toBeUndefined();
    expect(init.credentials).toBe('include');
  });

  it.each([
    [
      'a JSON error text',
      403,
      '{"error":"Only group admins can do that."}',
      'Only group admins can do that.',
    ],
    ['a 500 with a body that is not JSON', 500, '<html>oops</html>', 'Request failed: 500'],
    ['JSON without an error text', 404, '{"message":"nope"}', 'Request failed: 404'],
    ['an empty error text', 400, '{"error":""}', 'Request failed: 400'],
  ])('fails with %s', async (_name, status, body, message) => {
    answer(status, body);
    await expect(api.get('/api/x')).rejects.toThrow(new Error(message));
    expect(loadPage).not.toHaveBeenCalled();
  });

  it('on 401 clears local and session storage, loads /login and fails with UNAUTHORIZED', async () => {
    storeToken('tok');
    localStorage.setItem('orvane-v3-theme-v2', 'monokai');
    sessionStorage.setItem('anything', '1');
    answer(401, '{"error":"Session expired"}');
    await expect(api.get('/auth/me')).rejects.toThrow(new Error('UNAUTHORIZED'));
    expect(localStorage.length).toBe(0);
    expect(sessionStorage.length).toBe(0);
    expect(loadPage).toHaveBeenCalledWith('/login');
  });

  it('fails with the parse error when a success is not JSON', async () => {
    answer(200, 'plain text');
    await expect(api.get('/api/x')).rejects.toThrow(SyntaxError);
  });

  it('fails with a sentence a person understands when the service cannot be reached', async () => {
    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
    await expect(api.get('/api/x')).rejects.toThrow(new NetworkFailure());
    await expect(api.get('/api/x')).rejects.toThrow(
      'Couldn’t reach Orvane. Check your connection and try again.',
    );
  });
});
