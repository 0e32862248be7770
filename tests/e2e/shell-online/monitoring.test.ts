import { execFile } from 'node:child_process';
import { hostname } from 'node:os';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { mappedWindows, workArea, xdotool, type X11Window } from '../desktop/harness/x11';
import { signIn, type Person } from '../harness/people';
import { Child, start, waitFor } from '../harness/processes';
import { OnlineDesktop, PANEL_PAGE, type OnlineShell } from './harness/onlineShell';

const run = promisify(execFile);

// Policy checks every 1.5 s and a reading every second, instead of 120 s and 60 s.
const PERIODS = { ORVANE_MONITOR_PERIODS_MS: '1500,1000' };
const BENEATH = 'Quarterly figures';
const UNDER = 'Notes under the indicator';

interface StoredSample {
  activeApp: string | null;
  windowTitle: string | null;
  idleSeconds: number;
  active: boolean;
  deviceLabel: string;
}

describe('company monitoring in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let admin: Person;
  let user: Person;
  let beneath: Child;
  const env = () => desktop.environment();
  const page = <T>(script: string) => shell.driver.execute<T>(script);

  async function call<T>(method: string, path: string, body?: unknown): Promise<T> {
    const reply = await fetch(`${desktop.service.url}${path}`, {
      method,
      headers: { 'content-type': 'application/json', authorization: `Bearer ${admin.token}` },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!reply.ok) throw new Error(`${method} ${path}: ${reply.status} ${await reply.text()}`);
    return ((await reply.json()) as { data: T }).data;
  }

  const indicator = async (): Promise<X11Window | undefined> =>
    (await mappedWindows(env(), shell.pid)).find((window) => window.title === 'Monitored');

  async function xdotoolSays(...args: string[]): Promise<string | undefined> {
    try {
      return (await run('xdotool', args, { env: env() })).stdout.trim().split('\n')[0] || undefined;
    } catch {
      return undefined; // xdotool exits 1 when nothing matches.
    }
  }

  const windowId = (title: string) =>
    waitFor(`the window ${title}`, () =>
      xdotoolSays('search', '--onlyvisible', '--name', `^${title}$`),
    );

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    admin = await signIn(desktop.service, DEMO.companyAdmin);
    user = await signIn(desktop.service, DEMO.user);
    await call('PUT', '/api/monitor/policy', { enabled: true });
    shell = await desktop.startShell(PERIODS);
    await shell.signIn(DEMO.user);
  });
  afterAll(async () => {
    await beneath?.stop();
    await shell?.stop();
    await desktop?.dispose();
  });

  it('shows the notice, and "I understand" records the consent with the device label', async () => {
    await shell.driver.switchToPage(PANEL_PAGE);
    const text = await waitFor('the monitoring notice', async () =>
      page<string | null>(
        `return document.querySelector('[role=dialog][aria-modal=true]')?.textContent ?? null;`,
      ).then((found) => found ?? undefined),
    );
    expect(text).toContain('This device is monitored');
    expect(text).toContain('the app you’re using and its window title');
    await page(
      `[...document.querySelectorAll('button')].find((b) => b.textContent === 'I understand').click();`,
    );
    const consents = await waitFor('the consent', async () => {
      const list = await call<Array<{ deviceLabel: string }>>(
        'GET',
        `/api/monitor/members/${user.id}/consents`,
      );
      return list.length > 0 ? list : undefined;
    });
    expect(consents[0]!.deviceLabel).toBe(`${hostname()} (linux)`);
    expect(await page<boolean>(`return document.querySelector('[role=dialog]') === null;`)).toBe(
      true,
    );
  });

  it('shows the indicator centred at the top of every workspace, letting clicks through', async () => {
    const shown = await waitFor('the indicator', indicator);
    const area = await workArea(env());
    expect(shown.x).toBe(area.x + Math.trunc((area.width - shown.width) / 2));
    expect(shown.y).toBe(area.y + 8);
    expect(shown.desktop).toBe(0xffffffff);
    expect(shown.states).toContain('_NET_WM_STATE_ABOVE');

    // Over the pill the pointer is over the window beneath (or its frame): no click lands on
    // the indicator.
    const under = start(
      'xmessage',
      ['-title', UNDER, '-geometry', `600x200+${shown.x - 100}+${shown.y}`, 'Notes'],
      { env: env() },
    );
    try {
      const underId = Number(await windowId(UNDER));
      const frameId = Number(
        /Parent window id: (0x[0-9a-f]+)/.exec(
          (await run('xwininfo', ['-id', String(underId), '-children'], { env: env() })).stdout,
        )?.[1],
      );
      await xdotool(
        env(),
        'mousemove',
        '--sync',
        String(shown.x + Math.trunc(shown.width / 2)),
        String(shown.y + Math.trunc(shown.height / 2)),
      );
      const pointer = (await run('xdotool', ['getmouselocation', '--shell'], { env: env() }))
        .stdout;
      expect([underId, frameId]).toContain(Number(/WINDOW=(\d+)/.exec(pointer)?.[1]));
    } finally {
      await under.stop();
    }
  });

  it('uploads readings that name the front window, which an administrator can list', async () => {
    beneath = start('xmessage', ['-title', BENEATH, '-geometry', '600x200+100+300', 'Figures'], {
      env: env(),
    });
    await xdotool(env(), 'windowactivate', '--sync', await windowId(BENEATH));
    const samples = await waitFor(
      'readings of the front window',
      async () => {
        const list = await call<StoredSample[]>(
          'GET',
          `/api/monitor/members/${user.id}/activity?pageSize=50`,
        );
        return list.some((sample) => sample.windowTitle === BENEATH) ? list : undefined;
      },
      20_000,
    );
    const named = samples.find((sample) => sample.windowTitle === BENEATH)!;
    expect(named.activeApp).toMatch(/^[Xx]message$/);
    expect(named.deviceLabel).toBe(`${hostname()} (linux)`);
    expect(Object.keys(named).sort()).toEqual(
      [
        'active',
        'activeApp',
        'deviceLabel',
        'idleSeconds',
        'receivedAt',
        'sampledAt',
        'windowTitle',
      ].sort(),
    );
  });

  it('hides the indicator when the policy is switched off, keeping what it read before', async () => {
    const readingsLogged = () =>
      page<{ at: string }[]>(
        `return JSON.parse(localStorage.getItem('orvane-monitor-log') || '[]');`,
      );
    const readingsStored = async () =>
      (
        await call<{ sampledAt: string }[]>(
          'GET',
          `/api/monitor/members/${user.id}/activity?pageSize=100`,
        )
      ).map((sample) => sample.sampledAt);
    // A reading a second: the last half minute's fit in one page of the listing.
    const recent = new Date(Date.now() - 30_000).toISOString();
    /** Readings of the last half minute the agent took but has not uploaded yet. */
    const held = async () => {
      const stored = new Set(await readingsStored());
      return (await readingsLogged())
        .map((entry) => entry.at)
        .filter((at) => at >= recent && !stored.has(at));
    };
    // Switched off while the agent holds readings, which it then uploads.
    const waiting = await waitFor('a reading not uploaded yet', async () => {
      const readings = await held();
      return readings.length > 0 ? readings : undefined;
    });
    await call('PUT', '/api/monitor/policy', { enabled: false });
    const afterOff = new Date().toISOString();
    await waitFor('the indicator to go', async () =>
      (await indicator()) === undefined ? true : undefined,
    );
    await waitFor('the readings held at the switch-off stored', async () => {
      const stored = new Set(await readingsStored());
      return waiting.every((at) => stored.has(at)) ? true : undefined;
    });
    expect((await readingsStored()).filter((at) => at > afterOff)).toEqual([]);
  });
});
