import { act, render } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeToken } from '../session/token';
import { makeToken, nowSeconds } from '../testing/tokens';
import { RouteTracker } from './RouteTracker';

const fetchMock = vi.fn<typeof fetch>();

function addressOf(input: RequestInfo | URL): string {
  if (typeof input === 'string') return input;
  return input instanceof URL ? input.href : input.url;
}

function calls(path: string) {
  return fetchMock.mock.calls.filter(([input]) => addressOf(input).endsWith(path));
}

interface ViewLog {
  resourceMeta: { path: string };
}

function viewedPaths() {
  return calls('/api/analytics/log').map(([, init]) =>
    typeof init?.body === 'string' ? (JSON.parse(init.body) as ViewLog).resourceMeta.path : '',
  );
}

describe('route tracker', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal('fetch', fetchMock);
    fetchMock.mockReset();
    fetchMock.mockRejectedValue(new TypeError('Failed to fetch'));
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  function renderAt(path: string) {
    const router = createMemoryRouter([{ path: '*', element: <RouteTracker /> }], {
      initialEntries: [path],
    });
    render(<RouterProvider router={router} />);
    return router;
  }

  it('logs one page view per path change, none for a query change', async () => {
    const router = renderAt('/');
    await act(() => router.navigate('/scrum'));
    await act(() => router.navigate('/scrum?board=b1'));
    await act(() => router.navigate('/'));
    expect(viewedPaths()).toEqual(['/', '/scrum', '/']);
    const [, init] = calls('/api/analytics/log')[0]!;
    expect(init).toMatchObject({ method: 'POST', keepalive: true });
    expect(init?.headers).toEqual({ 'Content-Type': 'application/json' });
  });

  it('beats every 30 s with a valid token and stops once it has expired', async () => {
    const expiresIn = 45;
    storeToken(makeToken({ iat: nowSeconds(), exp: nowSeconds() + expiresIn }));
    renderAt('/');
    expect(calls('/api/analytics/heartbeat')).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(calls('/api/analytics/heartbeat')).toHaveLength(2);
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(calls('/api/analytics/heartbeat')).toHaveLength(2);
    const [, init] = calls('/api/analytics/heartbeat')[0]!;
    expect((init?.headers as Record<string, string>).Authorization).toMatch(/^Bearer /);
  });
});
