import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { start, waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';
import {
  mappedWindows,
  moveWindow,
  waitForMapped,
  windowPid,
  xdotool,
  type X11Window,
} from './harness/x11';

const BUBBLE = 'Orvane Chat Bubble';
const PANEL = 'Orvane Chat';
const PANEL_PAGE = /^app:\/\/localhost\/(?!bubble\.html|monitor\.html)/;

interface Point {
  x: number;
  y: number;
}

/** Where the in-panel bubble's centre sits: 42 px in from the right, 46 px up from the bottom. */
const dockPoint = (panel: X11Window): Point => ({
  x: panel.x + panel.width - 42,
  y: panel.y + panel.height - 46,
});
const centreOf = (window: X11Window): Point => ({
  x: window.x + window.width / 2,
  y: window.y + window.height / 2,
});

// Real pointer and keyboard input (XTest through xdotool) on the real shell; WebDriver only
// reads where the page drew its controls.
describe('the bubble and the panel under real input', () => {
  let session: DesktopSession;
  let driver: ShellDriver | undefined;
  let pid: number;
  const env = () => session.environment();

  beforeAll(async () => {
    session = await DesktopSession.start();
  });
  beforeEach(async () => {
    driver = await ShellDriver.start(session);
    pid = await waitFor('the bubble window', () => windowPid(env(), BUBBLE));
  });
  afterEach(async () => {
    await driver?.stop();
    driver = undefined;
    rmSync(session.configDir, { recursive: true, force: true });
  });
  afterAll(async () => {
    await session?.dispose();
  });

  async function panelOnScreen(test: (panel: X11Window) => boolean): Promise<X11Window> {
    let seen: X11Window | undefined;
    try {
      return await waitFor('the panel', async () => {
        seen = (await mappedWindows(env(), pid)).find((w) => w.title === PANEL);
        return seen && test(seen) ? seen : undefined;
      });
    } catch (failure) {
      throw new Error(`${String(failure)}; last seen: ${JSON.stringify(seen)}`);
    }
  }

  /** Signed out, the panel opens by itself on the sign-in page; waits for its opening to end. */
  async function openedPanel(): Promise<X11Window> {
    const [panel] = await waitForMapped(env(), pid, [PANEL]);
    await driver!.switchToPage(PANEL_PAGE);
    await centreOn(panel!, '.panel-card');
    // Read again: the window manager may have moved it since it first showed.
    return panelOnScreen(() => true);
  }

  /** The screen point at the centre of the element, once the page has stopped moving it. */
  async function centreOn(panel: X11Window, selector: string): Promise<Point> {
    let last = '';
    const rect = await waitFor(`${selector} standing still`, async () => {
      const current = await driver!.execute<DOMRectInit | null>(
        `const element = document.querySelector(arguments[0]);
         if (!element) return null;
         const { x, y, width, height } = element.getBoundingClientRect();
         return { x, y, width, height };`,
        [selector],
      );
      const text = JSON.stringify(current);
      const still = current !== null && text === last;
      last = text;
      if (!still) await sleep(200);
      return still ? current : undefined;
    });
    return {
      x: Math.round(panel.x + rect.x! + rect.width! / 2),
      y: Math.round(panel.y + rect.y! + rect.height! / 2),
    };
  }

  /** Moves the pointer and gives the pass-through loop time to let the window take it. */
  async function pointTo(point: Point): Promise<void> {
    await xdotool(env(), 'mousemove', '--sync', String(point.x), String(point.y));
    await sleep(300);
  }

  async function clickAt(point: Point): Promise<void> {
    await pointTo(point);
    await xdotool(env(), 'click', '1');
  }

  it('Control-W closes the panel and brings the bubble back where the in-panel bubble was', async () => {
    const opened = await openedPanel();
    await moveWindow(env(), opened.id, 500, 200);
    const moved = await panelOnScreen((w) => w.x === 500 && w.y === 200);

    await xdotool(env(), 'windowactivate', '--sync', moved.id);
    await xdotool(env(), 'key', '--clearmodifiers', 'ctrl+w');

    const [bubble] = await waitForMapped(env(), pid, [BUBBLE]);
    expect(centreOf(bubble!)).toEqual(dockPoint(moved));
  });

  it('dragging the top grip resizes the panel and stores the new compact size', async () => {
    const panel = await openedPanel();
    const grip = await centreOn(panel, '.panel-grip-n');

    await pointTo(grip);
    // At a hand's pace: the page sees the press, each step and the release in turn.
    await xdotool(env(), 'mousedown', '1');
    for (const step of [20, 40, 60]) {
      await sleep(100);
      await xdotool(env(), 'mousemove', '--sync', String(grip.x), String(grip.y - step));
    }
    await sleep(100);
    await xdotool(env(), 'mouseup', '1');

    const resized = await panelOnScreen((w) => w.height === panel.height + 60);
    // The top edge moved; the bottom edge and the dock point stayed.
    expect(resized).toMatchObject({ x: panel.x, y: panel.y - 60, width: panel.width });
    const sizeFile = join(session.configDir, 'panel-size.json');
    await waitFor('panel-size.json', () => existsSync(sizeFile) || undefined);
    expect(JSON.parse(readFileSync(sizeFile, 'utf8'))).toEqual({
      compact: [424, 760],
      expanded: [984, 760],
    });
  });

  it('the first click on the bubble after dragging it opens the panel', async () => {
    await openedPanel();
    await driver!.execute(`window.__orvane.invoke('toggle_panel'); return null;`);
    const [bubble] = await waitForMapped(env(), pid, [BUBBLE]);
    const start = centreOf(bubble!);

    await pointTo(start);
    await xdotool(env(), 'mousedown', '1');
    for (const step of [10, 40, 80, 120]) {
      await sleep(100);
      await xdotool(env(), 'mousemove', '--sync', String(start.x - step), String(start.y - step));
    }
    await sleep(100);
    await xdotool(env(), 'mouseup', '1');
    // The window manager moves the window from where the drag began, past the threshold.
    const moved = await waitFor('the bubble at its new place', async () => {
      const [shown] = await mappedWindows(env(), pid);
      return shown && shown.x < bubble!.x - 80 && shown.y < bubble!.y - 80 ? shown : undefined;
    });

    await clickAt(centreOf(moved));
    const [panel] = await waitForMapped(env(), pid, [PANEL]);
    expect(dockPoint(panel!)).toEqual(centreOf(moved));
  });

  it('the expand button grows the panel about its dock point', async () => {
    const panel = await openedPanel();

    await clickAt(await centreOn(panel, '.window-button-zoom'));

    const grown = await panelOnScreen((w) => w.width !== panel.width);
    expect(grown).toMatchObject({ width: 984, height: 760 });
    expect(dockPoint(grown)).toEqual(dockPoint(panel));
  });

  it("lets a click on the bubble window's transparent corner reach the window beneath and takes one on the disc at once", async () => {
    await openedPanel();
    await driver!.execute(`window.__orvane.invoke('toggle_panel'); return null;`);
    const [bubble] = await waitForMapped(env(), pid, [BUBBLE]);

    // A window that reports its button presses, lying under the whole bubble window.
    const beneath = start(
      'xev',
      ['-event', 'button', '-geometry', `160x160+${bubble!.x - 24}+${bubble!.y - 24}`],
      { env: env() },
    );
    try {
      // xdotool fails until the window is on screen.
      await waitFor('the window beneath', async () => {
        await xdotool(env(), 'search', '--onlyvisible', '--name', '^Event Tester$');
        return true;
      });
      const presses = () => beneath.output.match(/ButtonPress/g)?.length ?? 0;

      await clickAt({ x: bubble!.x + 4, y: bubble!.y + 4 });
      await waitFor('the press to reach the window beneath', () => presses() === 1 || undefined);

      // The disc itself takes a click sent right behind the pointer's arrival: the panel
      // opens docked on it, nothing goes beneath.
      const centre = centreOf(bubble!);
      await xdotool(env(), 'mousemove', String(centre.x), String(centre.y), 'click', '1');
      const [panel] = await waitForMapped(env(), pid, [PANEL]);
      expect(dockPoint(panel!)).toEqual(centreOf(bubble!));
      expect(presses()).toBe(1);
    } finally {
      await beneath.stop();
    }
  });
});
