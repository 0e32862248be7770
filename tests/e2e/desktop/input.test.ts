import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { start, waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';
import {
  mappedWindowTitled,
  mappedWindows,
  moveWindow,
  takesThePointer,
  waitForMapped,
  windowPid,
  workArea,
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
const edgesOf = ({ x, y, width, height }: X11Window) => ({
  left: x,
  top: y,
  right: x + width,
  bottom: y + height,
});
// The panel's smallest size and the gap a resize keeps from the work area's edges.
const MINIMUM = { width: 384, height: 560 };
const MARGIN = 8;

/** -1 when the grip moves the near edge of an axis (left, top), 1 the far edge, 0 neither. */
const side = (grip: string, near: string, far: string) =>
  grip.includes(near) ? -1 : grip.includes(far) ? 1 : 0;

/**
 * Where a grip drag ends on one axis: outward to the screen's edge, past the margin; inward
 * 100 px further than the `spare` size above the minimum.
 */
function dragEnd(
  moves: number,
  way: 'out' | 'in',
  at: number,
  low: number,
  high: number,
  spare: number,
): number {
  if (moves === 0) return at;
  if (way === 'out') return moves < 0 ? low : high - 1;
  return at - moves * (spare + 100);
}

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
    pid = await windowPid(env(), BUBBLE);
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

  /**
   * The screen point at the centre of the element, once the page has stopped moving it: the
   * same on two frames the page drew one after the other.
   */
  async function centreOn(panel: X11Window, selector: string): Promise<Point> {
    const rect = await waitFor(`${selector} standing still`, async () => {
      const [before, after] = await driver!.executeAsync<[DOMRectInit | null, DOMRectInit | null]>(
        `const [selector, done] = arguments;
         const read = () => {
           const element = document.querySelector(selector);
           if (!element) return null;
           const { x, y, width, height } = element.getBoundingClientRect();
           return { x, y, width, height };
         };
         const first = read();
         requestAnimationFrame(() => requestAnimationFrame(() => done([first, read()])));`,
        [selector],
      );
      return before !== null && JSON.stringify(before) === JSON.stringify(after)
        ? before
        : undefined;
    });
    return {
      x: Math.round(panel.x + rect.x! + rect.width! / 2),
      y: Math.round(panel.y + rect.y! + rect.height! / 2),
    };
  }

  /** Moves the pointer and waits until a click there goes to the window `taker`. */
  async function pointTo(point: Point, taker: string): Promise<void> {
    await xdotool(env(), 'mousemove', '--sync', String(point.x), String(point.y));
    await waitFor(`window ${taker} to take the pointer`, async () =>
      (await takesThePointer(env(), taker)) ? true : undefined,
    );
  }

  /** A press, four steps at a hand's pace (the page sees each in turn) and a release. */
  async function dragFromTo(from: Point, to: Point, taker: string): Promise<void> {
    await pointTo(from, taker);
    await xdotool(env(), 'mousedown', '1');
    for (const part of [0.25, 0.5, 0.75, 1]) {
      await sleep(100);
      const x = Math.round(from.x + (to.x - from.x) * part);
      const y = Math.round(from.y + (to.y - from.y) * part);
      await xdotool(env(), 'mousemove', '--sync', String(x), String(y));
    }
    await sleep(100);
    await xdotool(env(), 'mouseup', '1');
  }

  async function clickAt(point: Point, taker: string): Promise<void> {
    await pointTo(point, taker);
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

  it(
    'each of the eight grips resizes the panel both ways, keeps the opposite edges and stops 8 px short of the work area',
    { timeout: 240_000 },
    async () => {
      let panel = await openedPanel();
      const area = await workArea(env());
      const inner = {
        left: area.x + MARGIN,
        top: area.y + MARGIN,
        right: area.x + area.width - MARGIN,
        bottom: area.y + area.height - MARGIN,
      };
      for (const grip of ['n', 's', 'e', 'w', 'nw', 'ne', 'sw', 'se'] as const) {
        for (const way of ['out', 'in'] as const) {
          const from = edgesOf(panel);
          const handle = await centreOn(panel, `.panel-grip-${grip}`);
          const spare = { x: panel.width - MINIMUM.width, y: panel.height - MINIMUM.height };
          const to = {
            x: dragEnd(side(grip, 'w', 'e'), way, handle.x, area.x, area.x + area.width, spare.x),
            y: dragEnd(side(grip, 'n', 's'), way, handle.y, area.y, area.y + area.height, spare.y),
          };
          const want = { ...from };
          if (grip.includes('n'))
            want.top = way === 'out' ? inner.top : from.bottom - MINIMUM.height;
          if (grip.includes('s'))
            want.bottom = way === 'out' ? inner.bottom : from.top + MINIMUM.height;
          if (grip.includes('w'))
            want.left = way === 'out' ? inner.left : from.right - MINIMUM.width;
          if (grip.includes('e'))
            want.right = way === 'out' ? inner.right : from.left + MINIMUM.width;

          await dragFromTo(handle, to, panel.id);
          const expected = JSON.stringify(want);
          try {
            panel = await panelOnScreen((w) => JSON.stringify(edgesOf(w)) === expected);
          } catch (failure) {
            throw new Error(
              `grip ${grip} dragged ${way} from ${JSON.stringify(from)}: ${String(failure)}`,
            );
          }
        }
      }

      const sizeFile = join(session.configDir, 'panel-size.json');
      await waitFor('panel-size.json', () => existsSync(sizeFile) || undefined);
      expect(JSON.parse(readFileSync(sizeFile, 'utf8'))).toEqual({
        compact: [MINIMUM.width, MINIMUM.height],
        expanded: [984, 760],
      });
    },
  );

  it('a panel dragged by its title bar mostly off screen is pushed back inside the work area', async () => {
    const opened = await openedPanel();
    const area = await workArea(env());
    // First to a place well inside, so the place it is pushed back to is a new one.
    const grab = await centreOn(opened, '.panel-titlebar');
    await dragFromTo(
      { x: grab.x + 60, y: grab.y },
      { x: grab.x - 240, y: grab.y - 100 },
      opened.id,
    );
    const panel = await panelOnScreen((w) => w.x === opened.x - 300 && w.y === opened.y - 100);

    // Then right and down until only a corner of it is left on screen.
    const moved = await centreOn(panel, '.panel-titlebar');
    const from = { x: moved.x - 60, y: moved.y };
    await dragFromTo(from, { x: area.x + area.width - 40, y: area.y + area.height - 40 }, panel.id);

    const inside = await panelOnScreen((w) => {
      const edges = edgesOf(w);
      return (
        w.x > panel.x && edges.right <= area.x + area.width && edges.bottom <= area.y + area.height
      );
    });
    expect(inside).toMatchObject({ width: panel.width, height: panel.height });
  });

  it('the first click on the bubble after dragging it opens the panel', async () => {
    await openedPanel();
    await driver!.execute(`window.__orvane.invoke('toggle_panel'); return null;`);
    const [bubble] = await waitForMapped(env(), pid, [BUBBLE]);
    const start = centreOf(bubble!);

    await pointTo(start, bubble!.id);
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
    // A command answered by the shell after the move was seen: its main loop has turned since,
    // so it has read the window manager's account of where the bubble went.
    await driver!.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('device_label').then(done, done);`,
    );

    await clickAt(centreOf(moved), moved.id);
    const [panel] = await waitForMapped(env(), pid, [PANEL]);
    expect(dockPoint(panel!)).toEqual(centreOf(moved));
  });

  it('the expand button grows the panel about its dock point', async () => {
    const panel = await openedPanel();

    await clickAt(await centreOn(panel, '.window-button-zoom'), panel.id);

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
      const beneathId = await waitFor('the window beneath', () =>
        mappedWindowTitled(env(), 'Event Tester'),
      );
      const presses = () => beneath.output.match(/ButtonPress/g)?.length ?? 0;

      await clickAt({ x: bubble!.x + 4, y: bubble!.y + 4 }, beneathId);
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
