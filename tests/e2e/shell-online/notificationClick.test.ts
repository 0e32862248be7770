import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NotificationService } from '../desktop/harness/notificationService';
import { mappedWindows, xdotool } from '../desktop/harness/x11';
import { postMessage, type Person } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Site visits';
const OTHER = 'Lunch orders';

describe('clicking a message notification in the real shell', () => {
  let desktop: OnlineDesktop;
  let notifications: NotificationService;
  let shell: OnlineShell;
  let admin: Person;
  let group: string;

  const page = <T>(script: string, args: unknown[] = []) => shell.driver.execute<T>(script, args);
  const selectedName = () =>
    page<string | null>(
      `return document.querySelector('.chat-row.selected .chat-row-name')?.textContent ?? null;`,
    );

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    notifications = await NotificationService.listen(desktop.session);
    await notifications.startDaemon();
    const started = await desktop.startSignedIn([GROUP, OTHER]);
    ({ shell, admin } = started);
    group = started.groupIds[0]!;
  });
  afterAll(async () => {
    await shell?.stop();
    await notifications?.stop();
    await desktop?.dispose();
  });

  it("opens the panel on the message's conversation, not on the one selected before", async () => {
    await waitFor(`${OTHER} to be selected`, async () => {
      await page(
        `[...document.querySelectorAll('.chat-row-name')].find((e) => e.textContent === arguments[0])?.click();`,
        [OTHER],
      );
      return (await selectedName()) === OTHER ? true : undefined;
    });
    await page('window.__orvane.invoke("hide_panel");');
    await waitFor('the panel to hide', async () =>
      (await page<string>('return document.visibilityState;')) === 'hidden' ? true : undefined,
    );

    await postMessage(desktop.service, admin, group, 'The crane arrives at nine.');
    const env = desktop.environment();
    const [popup] = await waitFor('the notification on screen', async () => {
      const windows = await mappedWindows(env, notifications.daemonPid!);
      return windows.length > 0 ? windows : undefined;
    });
    await xdotool(
      env,
      'mousemove',
      String(popup!.x + Math.round(popup!.width / 2)),
      String(popup!.y + Math.round(popup!.height / 2)),
    );
    await xdotool(env, 'click', '1');

    await waitFor('the panel on the message’s conversation', async () =>
      (await page<string>('return document.visibilityState;')) === 'visible' &&
      (await selectedName()) === GROUP
        ? true
        : undefined,
    );
    expect(await selectedName()).toBe(GROUP);
  });
});
