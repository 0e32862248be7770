import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { Child, start, waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellRun, shellPath } from './harness/shell';
import { ShellDriver } from './harness/webdriver';
import { moveWindow, windowIcons } from './harness/x11';

type StoredPositions = Record<string, { x: number; y: number; width: number; height: number }>;

function readPositions(file: string): StoredPositions {
  return JSON.parse(readFileSync(file, 'utf8')) as StoredPositions;
}

const BUBBLE = 'Orvane Chat Bubble';
const PANEL = 'Orvane Chat';

describe('the desktop shell under X11', () => {
  let session: DesktopSession;
  let run: ShellRun | undefined;

  beforeAll(async () => {
    session = await DesktopSession.start();
  });
  afterEach(async () => {
    await run?.child.stop('SIGKILL');
    run = undefined;
    rmSync(session.configDir, { recursive: true, force: true });
  });
  afterAll(async () => {
    await session?.dispose();
  });

  it('shows only the bubble: 112 × 112, bottom-right, above other windows, out of the taskbar', async () => {
    run = ShellRun.start(session);
    const [bubble] = await run.waitForMapped([BUBBLE]);
    // openbox with no panel: the work area is the whole 1920 × 1080 screen, 24 px in.
    expect(bubble).toMatchObject({
      width: 112,
      height: 112,
      x: 1920 - 112 - 24,
      y: 1080 - 112 - 24,
    });
    expect(bubble!.states).toEqual(
      expect.arrayContaining(['_NET_WM_STATE_ABOVE', '_NET_WM_STATE_SKIP_TASKBAR']),
    );
    expect(bubble!.desktop).toBe(0xffffffff);
  });

  it('hands a second launch to the running instance, which opens the panel', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([BUBBLE]);

    const second = start(shellPath(), [], { env: session.environment() });
    expect(await second.exited).toBe(0);
    const windows = await waitFor('the panel on screen', async () => {
      const mapped = await run!.mappedWindows();
      return mapped.some((w) => w.title === PANEL) ? mapped : undefined;
    });
    expect(windows.find((w) => w.title === PANEL)).toBeDefined();
    expect(run.child.running).toBe(true);
  });

  it('gives every window the product icon at 32 × 32 and larger', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([BUBBLE]);
    for (const title of [BUBBLE, PANEL, 'Monitored']) {
      const icons = await windowIcons(session.environment(), title);
      expect(icons.map((icon) => `${icon.width}x${icon.height}`)).toEqual([
        '32x32',
        '48x48',
        '64x64',
        '128x128',
      ]);
      expect(icons.every((icon) => icon.drawn)).toBe(true);
    }
  });

  it('ends cleanly while later launches hand over during its exit', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([BUBBLE]);
    const stopped = run.child.stop('SIGTERM');
    // Spread over the time the running instance takes to end.
    const launches: Child[] = [];
    try {
      for (let i = 0; i < 6; i++) {
        launches.push(start(shellPath(), [], { env: session.environment() }));
        await sleep(15);
      }
      expect(await stopped).toBe(0);
      for (const launch of launches) {
        const code = await Promise.race([launch.exited, sleep(8_000, 'running' as const)]);
        // Handed over before the exit (0), or told that nobody answered (1); one that came
        // after the old instance was gone is the running instance now and ends cleanly.
        if (code === 'running') expect(await launch.stop('SIGTERM'), launch.output).toBe(0);
        else expect([0, 1], launch.output).toContain(code);
      }
    } finally {
      for (const launch of launches) await launch.stop('SIGKILL');
    }
  });

  it('writes the window positions on SIGTERM and puts the bubble back on restart', async () => {
    run = ShellRun.start(session);
    const [bubble] = await run.waitForMapped([BUBBLE]);
    await moveWindow(session.environment(), bubble!.id, 300, 400);
    await waitFor('the bubble at its new place', async () => {
      const [moved] = await run!.mappedWindows();
      return moved?.x === 300 && moved.y === 400 ? true : undefined;
    });

    expect(await run.child.stop('SIGTERM')).toBe(0);
    const stateFile = join(session.configDir, '.window-state.json');
    expect(existsSync(stateFile)).toBe(true);
    const state = readPositions(stateFile);
    expect(state.bubble).toMatchObject({ x: 300, y: 400, width: 112, height: 112 });
    expect(state.panel).toBeUndefined();

    run = ShellRun.start(session);
    const [restored] = await run.waitForMapped([BUBBLE]);
    expect(restored).toMatchObject({ x: 300, y: 400 });
  });

  it('restores nothing from a corrupt position file and rewrites it at exit', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([BUBBLE]);
    expect(await run.child.stop('SIGTERM')).toBe(0);
    const stateFile = join(session.configDir, '.window-state.json');
    rmSync(stateFile);
    // Written as a crash half-way through a write would leave it.
    writeFileSync(stateFile, '{"bubble": {"width": 112, "hei');

    run = ShellRun.start(session);
    await run.waitForMapped([BUBBLE]);
    expect(await run.child.stop('SIGTERM')).toBe(0);
    expect(readPositions(stateFile).bubble?.width).toBe(112);
  });
});

describe('pages inside the real shell', () => {
  let session: DesktopSession;
  let driver: ShellDriver;

  beforeAll(async () => {
    session = await DesktopSession.start();
    driver = await ShellDriver.start(session);
    await driver.switchToPage('app://localhost/bubble.html');
  });
  afterAll(async () => {
    await driver?.stop();
    await session?.dispose();
  });

  it('serves the bubble page from the built-in assets with its content security policy', async () => {
    const policy = await driver.executeAsync<string | null>(
      `const done = arguments[arguments.length - 1];
       fetch(location.href).then((r) => done(r.headers.get('content-security-policy')), () => done(null));`,
    );
    expect(policy).toMatch(/(^|; )script-src 'self'( 'sha256-[A-Za-z0-9+/=]+')+(;|$)/);
    expect(policy).toMatch(/(^|; )style-src 'self' 'unsafe-inline'(;|$)/);
  });

  it('does not run an inline script whose hash the policy does not list', async () => {
    const ran = await driver.execute<boolean>(
      `const script = document.createElement('script');
       script.textContent = 'window.__inlineScriptRan = true;';
       document.head.appendChild(script);
       return window.__inlineScriptRan === true;`,
    );
    expect(ran).toBe(false);
  });

  it('answers a command over the channel from the page', async () => {
    const label = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('device_label', {}).then(done, (e) => done('failed: ' + e));`,
    );
    expect(label).toMatch(/ \(linux\)$/);
  });

  it('keeps the page on its own origin', async () => {
    await driver.execute(`location.href = 'https://example.com/'; return null;`);
    await sleep(500);
    expect(await driver.currentUrl()).toBe('app://localhost/bubble.html');
  });
});
