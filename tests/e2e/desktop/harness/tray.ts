import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { waitFor } from '../../harness/processes';
import type { ShellRun } from './shell';
import { mappedWindows, waitForMapped } from './x11';

const run = promisify(execFile);
export const BUBBLE = 'Orvane Chat Bubble';
export const PANEL = 'Orvane Chat';

/** Calls the shell's tray item on the session bus the way a tray host does. */
export async function trayCall(shell: ShellRun, path: string, method: string, ...args: string[]) {
  await run(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      `org.kde.StatusNotifierItem-${shell.pid}-1`,
      '--object-path',
      path,
      '--method',
      method,
      ...args,
    ],
    { env: shell.session.environment(), timeout: 10_000 },
  );
}

/** A left click on the tray item: opens or closes the panel. */
export const activateTray = (shell: ShellRun) =>
  trayCall(shell, '/StatusNotifierItem', 'org.kde.StatusNotifierItem.Activate', '0', '0');

/**
 * Waits until the signed-out shell has opened its panel by itself (the sign-in page) and the
 * panel has stayed open for two seconds: the page opens it once loaded and animates it in,
 * and a close before it has opened would be taken for part of the opening.
 */
export async function waitForFirstPanel(env: NodeJS.ProcessEnv, pid: number): Promise<void> {
  await waitForMapped(env, pid, [PANEL]);
  let last = '';
  let settledSince = Date.now();
  await waitFor('the panel to stay open for two seconds', async () => {
    const titles = (await mappedWindows(env, pid)).map((w) => w.title).join('|');
    if (titles !== last) {
      last = titles;
      settledSince = Date.now();
    }
    return Date.now() - settledSince >= 2000 && titles === PANEL ? true : undefined;
  });
}

/** Closes the signed-out shell's first panel from the tray, leaving the bubble alone. */
export async function closeFirstPanel(shell: ShellRun): Promise<void> {
  await waitFor('the tray item on the bus', async () => {
    await trayCall(shell, '/StatusNotifierItem', 'org.freedesktop.DBus.Peer.Ping');
    return true;
  });
  await waitForFirstPanel(shell.session.environment(), shell.pid);
  await activateTray(shell);
  await shell.waitForMapped([BUBBLE]);
}
