import { rmSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellRun } from './harness/shell';
import { activateTray, BUBBLE, PANEL, trayCall } from './harness/tray';

// Menu entries have the ids 1 to 6 in menu order; 3 is "Show Chat Bubble".
const clickMenuEntry = (shell: ShellRun, id: number) =>
  trayCall(shell, '/MenuBar', 'com.canonical.dbusmenu.Event', String(id), 'clicked', '<0>', '0');

describe('the bubble, the panel and the tray in the real shell', () => {
  let session: DesktopSession;
  let shell: ShellRun | undefined;

  beforeAll(async () => {
    session = await DesktopSession.start();
  });
  afterEach(async () => {
    await shell?.child.stop('SIGKILL');
    shell = undefined;
    rmSync(session.configDir, { recursive: true, force: true });
  });
  afterAll(async () => {
    await session?.dispose();
  });

  /** Mapped window titles once they have stayed the same for two seconds. */
  async function settledTitles(started: ShellRun): Promise<string[]> {
    let last = '';
    let settledSince = Date.now();
    return waitFor('the windows to settle for two seconds', async () => {
      const titles = (await started.mappedWindows()).map((w) => w.title).sort();
      if (titles.join('|') !== last) {
        last = titles.join('|');
        settledSince = Date.now();
      }
      return Date.now() - settledSince >= 2000 ? titles : undefined;
    });
  }

  /** Starts the shell and waits until only the bubble shows and the tray item answers. */
  async function startWithOnlyTheBubble(): Promise<ShellRun> {
    const started = ShellRun.start(session);
    shell = started;
    await waitFor('the tray item on the bus', async () => {
      await trayCall(started, '/StatusNotifierItem', 'org.freedesktop.DBus.Peer.Ping');
      return true;
    });
    // Signed out, the page opens the panel by itself once it has loaded, to show the sign-in
    // page, however long loading takes; close it once it has finished opening.
    await started.waitForMapped([PANEL]);
    expect(await settledTitles(started)).toEqual([PANEL]);
    await activateTray(started);
    expect(await settledTitles(started)).toEqual([BUBBLE]);
    return started;
  }

  it('"Show Chat Bubble" hides the bubble and shows it again in the same place', async () => {
    const started = await startWithOnlyTheBubble();
    const [before] = await started.waitForMapped([BUBBLE]);

    await clickMenuEntry(started, 3);
    await started.waitForMapped([]);

    await clickMenuEntry(started, 3);
    const [after] = await started.waitForMapped([BUBBLE]);
    expect(after).toMatchObject({ x: before!.x, y: before!.y });
  });

  it('a left click on the tray opens the panel with its dock point on the bubble, and closes it', async () => {
    const started = await startWithOnlyTheBubble();
    const [shown] = await started.waitForMapped([BUBBLE]);
    const centre = { x: shown!.x + shown!.width / 2, y: shown!.y + shown!.height / 2 };

    await activateTray(started);
    const panel = await waitFor('the panel on screen', async () =>
      (await started.mappedWindows()).find((w) => w.title === PANEL),
    );
    expect(panel.x + panel.width - 42).toBe(centre.x);
    expect(panel.y + panel.height - 46).toBe(centre.y);
    expect(panel).toMatchObject({ width: 424, height: 700 });

    // A second click asks the page to close; it animates, then hides the panel.
    await activateTray(started);
    const [bubble] = await started.waitForMapped([BUBBLE]);
    expect(bubble).toMatchObject({ x: shown!.x, y: shown!.y });
  });

  it('keeps the bubble above other windows on every workspace after the panel opened and closed twice', async () => {
    const started = await startWithOnlyTheBubble();
    for (let round = 0; round < 2; round++) {
      await activateTray(started);
      await started.waitForMapped([PANEL]);
      await activateTray(started);
      await started.waitForMapped([BUBBLE]);
    }

    const [bubble] = await started.waitForMapped([BUBBLE]);
    expect(bubble!.desktop).toBe(0xffffffff);
    expect(bubble!.states).toEqual(
      expect.arrayContaining(['_NET_WM_STATE_ABOVE', '_NET_WM_STATE_SKIP_TASKBAR']),
    );
  });
});
