import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { Child, start, waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellRun, shellPath } from './harness/shell';
import { ShellDriver } from './harness/webdriver';
import { mappedWindows, moveWindow, windowIcons, xdotool, type X11Window } from './harness/x11';

type StoredPositions = Record<string, { x: number; y: number; width: number; height: number }>;

function readPositions(file: string): StoredPositions {
  return JSON.parse(readFileSync(file, 'utf8')) as StoredPositions;
}

const BUBBLE = 'Orvane Chat Bubble';
const PANEL = 'Orvane Chat';
// A place where the panel, opened from the bubble, fits on screen without moving the bubble.
const AWAY = { x: 600, y: 700 };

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

  /**
   * Nobody is signed in, so the panel opens by itself on the sign-in page once its page has
   * loaded, and the bubble hides meanwhile. Waits for that, closes the panel as a person does
   * and returns the bubble, back where the in-panel bubble was.
   */
  async function settledOnBubble(shell: ShellRun): Promise<X11Window> {
    const [panel] = await shell.waitForMapped([PANEL]);
    await xdotool(session.environment(), 'windowactivate', '--sync', panel!.id);
    await xdotool(session.environment(), 'key', '--clearmodifiers', 'ctrl+w');
    const [bubble] = await shell.waitForMapped([BUBBLE]);
    return bubble!;
  }

  /** Settles a fresh run on its bubble and drags the bubble to AWAY, as a person does. */
  async function moveBubbleAway(shell: ShellRun): Promise<void> {
    const bubble = await settledOnBubble(shell);
    await moveWindow(session.environment(), bubble.id, AWAY.x, AWAY.y);
    await waitFor('the bubble at its new place', async () => {
      const [moved] = await shell.mappedWindows();
      return moved?.x === AWAY.x && moved.y === AWAY.y ? true : undefined;
    });
  }

  it('shows only the bubble: 112 × 112, bottom-right, above other windows, out of the taskbar', async () => {
    run = ShellRun.start(session);
    const bubble = await settledOnBubble(run);
    // openbox with no panel: the work area is the whole 1920 × 1080 screen, 24 px in.
    expect(bubble).toMatchObject({
      width: 112,
      height: 112,
      x: 1920 - 112 - 24,
      y: 1080 - 112 - 24,
    });
    expect(bubble.states).toEqual(
      expect.arrayContaining(['_NET_WM_STATE_ABOVE', '_NET_WM_STATE_SKIP_TASKBAR']),
    );
    expect(bubble.desktop).toBe(0xffffffff);
  });

  it('hands a second launch to the running instance, which opens the panel', async () => {
    run = ShellRun.start(session);
    await settledOnBubble(run);

    const second = start(shellPath(), [], { env: session.environment() });
    expect(await second.exited).toBe(0);
    const windows = await waitFor('the panel on screen', async () => {
      const mapped = await run!.mappedWindows();
      return mapped.some((w) => w.title === PANEL) ? mapped : undefined;
    });
    expect(windows.find((w) => w.title === PANEL)).toBeDefined();
    expect(run.child.running).toBe(true);
  });

  it('ends the running instance on a launch with --quit, and starts nothing when none runs', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([PANEL]);

    const quit = start(shellPath(), ['--quit'], { env: session.environment() });
    expect(await quit.exited, quit.output).toBe(0);
    expect(await run.child.exited, run.child.output).toBe(0);

    const alone = start(shellPath(), ['--quit'], { env: session.environment() });
    expect(await alone.exited, alone.output).toBe(0);
  });

  it('gives every window the product icon at 32 × 32 and larger', async () => {
    run = ShellRun.start(session);
    // Every window exists once the panel has opened by itself.
    await run.waitForMapped([PANEL]);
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
    await run.waitForMapped([PANEL]);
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
        const code = await waitFor(
          `launch ${launch.process.pid} to end or show its windows`,
          async () => {
            if (!launch.running) return launch.exited;
            const shown = await mappedWindows(session.environment(), launch.process.pid!);
            return shown.length > 0 ? ('running' as const) : undefined;
          },
        );
        // Handed over before the exit (0); one that came while or after the old instance
        // went is the running instance now and ends cleanly.
        if (code === 'running') expect(await launch.stop('SIGTERM'), launch.output).toBe(0);
        else expect(code, launch.output).toBe(0);
      }
    } finally {
      for (const launch of launches) await launch.stop('SIGKILL');
    }
  });

  it('writes the window positions on SIGTERM and puts the bubble back on restart', async () => {
    run = ShellRun.start(session);
    await moveBubbleAway(run);

    expect(await run.child.stop('SIGTERM')).toBe(0);
    const stateFile = join(session.configDir, '.window-state.json');
    expect(existsSync(stateFile)).toBe(true);
    const state = readPositions(stateFile);
    expect(state.bubble).toMatchObject({ ...AWAY, width: 112, height: 112 });
    expect(state.panel).toBeUndefined();

    // The panel opens at the bubble it was put back under, and gives the place back on closing.
    run = ShellRun.start(session);
    const restored = await settledOnBubble(run);
    expect(restored).toMatchObject(AWAY);
  });

  it('keeps the bubble where it was when quitting with the panel open', async () => {
    run = ShellRun.start(session);
    await moveBubbleAway(run);
    // A second launch opens the panel, which hides the bubble.
    const second = start(shellPath(), [], { env: session.environment() });
    expect(await second.exited).toBe(0);
    await run.waitForMapped([PANEL]);

    expect(await run.child.stop('SIGTERM')).toBe(0);
    const state = readPositions(join(session.configDir, '.window-state.json'));
    expect(state.bubble).toMatchObject({ ...AWAY, width: 112, height: 112 });

    run = ShellRun.start(session);
    expect(await settledOnBubble(run)).toMatchObject(AWAY);
  });

  it('restores nothing from a corrupt position file and rewrites it at exit', async () => {
    run = ShellRun.start(session);
    await run.waitForMapped([PANEL]);
    expect(await run.child.stop('SIGTERM')).toBe(0);
    const stateFile = join(session.configDir, '.window-state.json');
    rmSync(stateFile);
    // Written as a crash half-way through a write would leave it.
    writeFileSync(stateFile, '{"bubble": {"width": 112, "hei');

    run = ShellRun.start(session);
    await run.waitForMapped([PANEL]);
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
    // The navigation starts in a task of its own and asks the shell first; a command sent in
    // a later task reaches the shell after that question, and its answer comes back after
    // the shell's decision.
    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       location.href = 'https://example.com/';
       setTimeout(() => window.__orvane.invoke('device_label', {}).then(() => done(null), done), 0);`,
    );
    expect(await driver.currentUrl()).toBe('app://localhost/bubble.html');
  });
});
