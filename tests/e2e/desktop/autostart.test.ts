import { execFile } from 'node:child_process';
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  readFileSync,
  renameSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { Child, start, waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { shellPath } from './harness/shell';

const run = promisify(execFile);
// "Launch at Login" is the fourth entry of the tray menu.
const LAUNCH_AT_LOGIN = 4;

describe('launch at login in the real shell', () => {
  let session: DesktopSession;
  let shell: Child | undefined;
  let program: string;
  let entryFile: string;

  beforeAll(async () => {
    session = await DesktopSession.start();
    program = join(session.home, 'opt', 'orvane-chat');
    entryFile = join(session.home, 'config', 'autostart', 'solutions.orvane.chat.desktop');
  });
  afterEach(async () => {
    await shell?.stop('SIGKILL');
    shell = undefined;
    rmSync(session.configDir, { recursive: true, force: true });
    rmSync(entryFile, { force: true });
  });
  afterAll(async () => {
    await session?.dispose();
  });

  /** Installs the built program where a package would, replacing any earlier one as apt does. */
  function install(): void {
    mkdirSync(join(session.home, 'opt'), { recursive: true });
    copyFileSync(shellPath(), `${program}.new`);
    renameSync(`${program}.new`, program);
  }

  function trayCall(child: Child, path: string, method: string, ...args: string[]) {
    return run(
      'gdbus',
      [
        'call',
        '--session',
        '--dest',
        `org.kde.StatusNotifierItem-${child.process.pid}-1`,
        '--object-path',
        path,
        '--method',
        method,
        ...args,
      ],
      { env: session.environment(), timeout: 10_000 },
    );
  }

  function entryExec(): string | undefined {
    if (!existsSync(entryFile)) return undefined;
    return /^Exec=(.*)$/m.exec(readFileSync(entryFile, 'utf8'))?.[1];
  }

  it('registers the installed path after an upgrade replaced the running program', async () => {
    install();
    shell = start(program, [], { env: session.environment() });
    await waitFor('the tray item on the bus', async () => {
      await trayCall(shell!, '/StatusNotifierItem', 'org.freedesktop.DBus.Peer.Ping');
      return true;
    });
    install();

    await trayCall(
      shell,
      '/MenuBar',
      'com.canonical.dbusmenu.Event',
      String(LAUNCH_AT_LOGIN),
      'clicked',
      '<0>',
      '0',
    );
    expect(await waitFor('the autostart entry', async () => entryExec())).toBe(`"${program}"`);
  });

  it('repairs at start an entry whose program is gone', async () => {
    install();
    mkdirSync(join(session.home, 'config', 'autostart'), { recursive: true });
    writeFileSync(
      entryFile,
      `[Desktop Entry]\nType=Application\nName=Orvane Chat\nExec="${program} (deleted)"\n`,
    );
    shell = start(program, [], { env: session.environment() });
    expect(
      await waitFor('the repaired entry', async () => {
        const exec = entryExec();
        return exec?.includes('(deleted)') ? undefined : exec;
      }),
    ).toBe(`"${program}"`);
  });

  it('leaves an entry alone whose program is there', async () => {
    install();
    mkdirSync(join(session.home, 'config', 'autostart'), { recursive: true });
    const own = `[Desktop Entry]\nType=Application\nName=Mine\nExec="${program}"\n`;
    writeFileSync(entryFile, own);
    shell = start(program, [], { env: session.environment() });
    await waitFor('the tray item on the bus', async () => {
      await trayCall(shell!, '/StatusNotifierItem', 'org.freedesktop.DBus.Peer.Ping');
      return true;
    });
    expect(readFileSync(entryFile, 'utf8')).toBe(own);
  });
});
