import { mkdirSync, readdirSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';

const PANEL_PAGE = /^app:\/\/localhost\/(?!bubble\.html|monitor\.html)/;

describe('"Show in folder" in the real shell', () => {
  let session: DesktopSession;
  let driver: ShellDriver;

  beforeAll(async () => {
    session = await DesktopSession.start();
    // A desktop with no file manager: none on the bus, and no program for folders.
    // The system's shared data (settings schemas, MIME types) without its applications.
    const noApplications = join(session.home, 'no-applications');
    mkdirSync(noApplications);
    for (const entry of readdirSync('/usr/share'))
      if (entry !== 'applications')
        symlinkSync(join('/usr/share', entry), join(noApplications, entry));
    driver = await ShellDriver.start(session, { XDG_DATA_DIRS: noApplications });
    await driver.switchToPage(PANEL_PAGE);
  });
  afterAll(async () => {
    await driver?.stop();
    await session?.dispose();
  });

  it('says it failed when no file manager can show the file', async () => {
    const file = join(session.home, 'report.pdf');
    writeFileSync(file, 'pdf');
    const outcome = await driver.executeAsync<string>(
      `const [path, done] = arguments;
       window.__orvane.invoke('shell.reveal', { paths: [path] }).then(() => done('resolved'), done);`,
      [file],
    );
    expect(outcome).toBe('no file manager is installed to show the file');
  });
});
