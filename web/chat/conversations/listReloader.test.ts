import { describe, expect, it, vi } from 'vitest';
import { deferred } from '../testing/fakeTransport';
import { createListReloader } from './listReloader';

/** A list service whose every request waits until the test answers it. */
function heldService() {
  const requests: ReturnType<typeof deferred<string>>[] = [];
  const applied: [string, string | undefined][] = [];
  const failed = vi.fn();
  const reloader = createListReloader<string>({
    fetchList: () => {
      const request = deferred<string>();
      requests.push(request);
      return request.promise;
    },
    apply: (reply, selectId) => applied.push([reply, selectId]),
    failed,
  });
  return { reloader, requests, applied, failed };
}

describe('list reloader', () => {
  it('ten reloads during one request make one follow-up, and only its reply is shown', async () => {
    const { reloader, requests, applied } = heldService();
    const first = reloader.reload();
    const during = Array.from({ length: 10 }, () => reloader.reload());
    expect(requests).toHaveLength(1);
    requests[0]!.resolve('stale');
    await first;
    expect(requests).toHaveLength(2);
    requests[1]!.resolve('fresh');
    await Promise.all(during);
    expect(requests).toHaveLength(2);
    expect(applied).toEqual([['fresh', undefined]]);
  });

  it('a reload after the follow-up settles starts a new request', async () => {
    const { reloader, requests, applied } = heldService();
    const first = reloader.reload();
    requests[0]!.resolve('one');
    await first;
    const second = reloader.reload('c-2');
    expect(requests).toHaveLength(2);
    requests[1]!.resolve('two');
    await second;
    expect(applied).toEqual([
      ['one', undefined],
      ['two', 'c-2'],
    ]);
  });

  it.each([
    ['succeeds', 'resolve'],
    ['fails', 'reject'],
  ] as const)(
    'a selection asked for during a request that %s is honoured by the follow-up',
    async (_case, outcome) => {
      const { reloader, requests, applied } = heldService();
      const first = reloader.reload();
      const followUp = reloader.reload('new-channel');
      void reloader.reload();
      if (outcome === 'resolve') requests[0]!.resolve('stale');
      else requests[0]!.reject(new Error('offline'));
      await first;
      requests[1]!.resolve('fresh');
      await followUp;
      expect(applied).toEqual([['fresh', 'new-channel']]);
    },
  );

  it('a selection carried by the running request moves to the follow-up', async () => {
    const { reloader, requests, applied } = heldService();
    const own = reloader.reload('new-channel');
    const live = reloader.reload();
    requests[0]!.resolve('without it');
    await own;
    requests[1]!.resolve('with it');
    await live;
    expect(applied).toEqual([['with it', 'new-channel']]);
  });

  it('a failed reload drops its selection: the next reload selects nothing', async () => {
    const { reloader, requests, applied, failed } = heldService();
    const failing = reloader.reload('new-channel');
    const offline = new Error('offline');
    requests[0]!.reject(offline);
    await expect(failing).resolves.toBeUndefined();
    expect(failed).toHaveBeenCalledWith(offline);
    const later = reloader.reload();
    requests[1]!.resolve('list');
    await later;
    expect(applied).toEqual([['list', undefined]]);
  });

  it('a failed follow-up drops the selection it carried', async () => {
    const { reloader, requests, applied } = heldService();
    const first = reloader.reload();
    const followUp = reloader.reload('new-channel');
    requests[0]!.resolve('stale');
    await first;
    requests[1]!.reject(new Error('offline'));
    await followUp;
    const later = reloader.reload();
    requests[2]!.resolve('list');
    await later;
    expect(applied).toEqual([['list', undefined]]);
  });
});
