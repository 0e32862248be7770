import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { start, waitFor, type Child } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { BUBBLE, PANEL, waitForFirstPanel } from './harness/tray';
import { ShellDriver } from './harness/webdriver';
import { waitForMapped, windowPid, xdotool, type X11Window } from './harness/x11';

const BUBBLE_PAGE = 'app://localhost/bubble.html';
const X_SCREEN = join(import.meta.dirname, 'harness/x_screen.py');

// The shell tells the bubble page whether anyone can see its effects ("bubble:motion"); the
// page holds them still while told false. Covering is read from the X stacking order, the
// screen saver from its own events.
describe('the bubble holds its effects while nobody can see them', () => {
  let session: DesktopSession;
  let driver: ShellDriver;
  let bubble: X11Window;
  let covers: Child[] = [];
  const env = () => session.environment();

  beforeAll(async () => {
    session = await DesktopSession.start();
    driver = await ShellDriver.start(session);
    const pid = await windowPid(env(), BUBBLE);
    // Signed out, the panel opens by itself; closed, it leaves the bubble.
    await waitForFirstPanel(env(), pid);
    const [panel] = await waitForMapped(env(), pid, [PANEL]);
    await xdotool(env(), 'windowactivate', '--sync', panel!.id);
    await xdotool(env(), 'key', '--clearmodifiers', 'ctrl+w');
    [bubble] = (await waitForMapped(env(), pid, [BUBBLE])) as [X11Window];
    await driver.switchToPage(BUBBLE_PAGE);
    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__motion = [];
       window.__orvane.listen('bubble:motion', (on) => window.__motion.push(on)).then(() => done(true), done);`,
    );
  });
  afterEach(async () => {
    for (const cover of covers) await cover.stop();
    covers = [];
    await screenSaver('off');
    await untilTold(true);
    await driver.execute('window.__motion = [];');
  });
  afterAll(async () => {
    await driver?.stop();
    await session?.dispose();
  });

  /** What the shell has told the page since the test began, in order. */
  const told = () => driver.execute<boolean[]>('return window.__motion;');

  /** Waits until the last thing told is `value`; a page told nothing yet counts as drawing. */
  const untilTold = (value: boolean) =>
    waitFor(
      `bubble:motion ${value}`,
      async () => ((await told()).at(-1) ?? true) === value || undefined,
    );

  /** An opaque window over the rectangle, relative to the bubble's corner. */
  async function cover(x: number, y: number, width: number, height: number): Promise<Child> {
    const place = [bubble.x + x, bubble.y + y, width, height].map(String);
    const child = start('python3', [X_SCREEN, 'cover', ...place], { env: env() });
    covers.push(child);
    await child.waitForOutput('the cover', /covered/);
    return child;
  }

  async function screenSaver(state: 'on' | 'off'): Promise<void> {
    await start('python3', [X_SCREEN, 'saver', state], { env: env() }).exited;
  }

  it('a window over the whole bubble holds them, and they resume once it goes', async () => {
    const whole = await cover(-20, -20, 160, 160);
    await untilTold(false);
    await whole.stop();
    await untilTold(true);
    expect(await told()).toEqual([false, true]);
  });

  it('the screen saver holds them, and they resume when it ends', async () => {
    await screenSaver('on');
    await untilTold(false);
    await screenSaver('off');
    await untilTold(true);
    expect(await told()).toEqual([false, true]);
  });

  it('two windows that each cover part of the bubble hold them only together', async () => {
    const left = await cover(-10, -10, 66, 132);
    // The saver's coming and going is read after the left window's arrival: had that alone
    // held the effects, the saver's end would not resume them.
    await screenSaver('on');
    await untilTold(false);
    await screenSaver('off');
    await untilTold(true);
    await cover(56, -10, 70, 132);
    await untilTold(false);
    await left.stop();
    await untilTold(true);
    expect(await told()).toEqual([false, true, false, true]);
  });
});
