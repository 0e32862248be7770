import { existsSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';
import { waitForMapped, windowPid } from './harness/x11';

const PANEL_PAGE = /^app:\/\/localhost\/(?!bubble\.html|monitor\.html)/;
const BUBBLE = 'Orvane Chat Bubble';

// The private desktop has no tray host of either kind: the icon is not shown anywhere.
describe('the real shell on a desktop without a tray', () => {
  let session: DesktopSession;
  let driver: ShellDriver;
  let pid: number;

  beforeAll(async () => {
    session = await DesktopSession.start();
    driver = await ShellDriver.start(session);
    pid = await windowPid(session.environment(), BUBBLE);
    await driver.switchToPage(PANEL_PAGE);
  });
  afterAll(async () => {
    await driver?.stop();
    await session?.dispose();
  });

  const menuEntries = () =>
    driver.executeAsync<string[]>(
      `const done = arguments[arguments.length - 1];
       const wait = () => {
         const button = document.querySelector('.tray-menu-button');
         if (!button) return requestAnimationFrame(wait);
         if (!document.querySelector('.tray-menu-list')) button.click();
         requestAnimationFrame(() =>
           done([...document.querySelectorAll('.tray-menu-list [role^=menuitem]')].map(
             (item) => item.textContent + ':' + (item.getAttribute('aria-checked') ?? '-'))));
       };
       wait();`,
    );

  it('says in the panel that the tray icon is not available', async () => {
    const notice = await waitFor('the notice', async () => {
      const text = await driver.execute<string | null>(
        `return document.querySelector('.tray-menu-notice')?.textContent ?? null;`,
      );
      return text ?? undefined;
    });
    expect(notice).toContain('The tray icon is not available on this desktop');
  });

  it("offers the tray menu's switches in the panel, and they act", async () => {
    expect(await menuEntries()).toEqual([
      'Show Chat Bubble:true',
      'Launch at Login:false',
      'Quit Orvane Chat:-',
    ]);
    await driver.execute(
      `[...document.querySelectorAll('.tray-menu-list [role=menuitemcheckbox]')][1].click(); return null;`,
    );
    const entry = `${session.home}/config/autostart/solutions.orvane.chat.desktop`;
    await waitFor('the autostart entry', () => existsSync(entry) || undefined);
    await waitFor('the switch on', async () =>
      (await menuEntries()).includes('Launch at Login:true') ? true : undefined,
    );
  });

  it('quits from the panel', async () => {
    await menuEntries();
    // The shell may end before it answers the script.
    await driver
      .execute(`document.querySelector('.tray-menu-list [role=menuitem]').click(); return null;`)
      .catch(() => null);
    await waitFor('the shell to end', async () => {
      const shown = await waitForMapped(session.environment(), pid, []).catch(() => undefined);
      return shown && !existsSync(`/proc/${pid}`) ? true : undefined;
    });
  });
});
