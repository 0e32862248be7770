import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { NotificationService } from '../desktop/harness/notificationService';
import { postMessage, type Person } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, PANEL_PAGE, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Release planning';
const BUBBLE_PAGE = 'app://localhost/bubble.html';

describe('message notifications in the real shell', () => {
  let desktop: OnlineDesktop;
  let notifications: NotificationService;
  let shell: OnlineShell;
  let admin: Person;
  let group: string;

  const page = <T>(script: string) => shell.driver.execute<T>(script);
  const raisedFor = () => notifications.raised().filter((n) => n.summary.endsWith(` · ${GROUP}`));

  /** The count the bubble shows, 0 without one. */
  async function bubbleUnread(): Promise<number> {
    await shell.driver.switchToPage(BUBBLE_PAGE);
    const label = await page<string | null>(
      `return [...document.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? '').find((l) => / unread$/.test(l)) ?? null;`,
    );
    await shell.driver.switchToPage(PANEL_PAGE);
    return Number(/(\d+) unread$/.exec(label ?? '')?.[1] ?? 0);
  }

  /**
   * Posts a message and waits until the page has taken it: the panel's page counts it and
   * the bubble shows the count, so whatever the page asked the shell to raise for it is on
   * the bus before the marker that follows.
   */
  async function postAndWaitForThePage(body: string): Promise<void> {
    const unread = await bubbleUnread();
    await postMessage(desktop.service, admin, group, body);
    await waitFor('the message counted on the bubble', async () =>
      (await bubbleUnread()) > unread ? true : undefined,
    );
    await notifications.passMarker();
  }

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    notifications = await NotificationService.listen(desktop.session);
    await notifications.startDaemon();
    const started = await desktop.startSignedIn([GROUP]);
    ({ shell, admin } = started);
    group = started.groupIds[0]!;
    await waitFor('the group in the list', async () =>
      (await page<boolean>(
        `return [...document.querySelectorAll('.chat-row-name')].some((n) => n.textContent === ${JSON.stringify(GROUP)});`,
      ))
        ? true
        : undefined,
    );
    await page('window.__orvane.invoke("hide_panel");');
    // The app-wide conversation list, which names a message's group, has loaded once the
    // bubble, shown again, draws its first unread count.
    await shell.driver.switchToPage(BUBBLE_PAGE);
    await waitFor('the unread count on the bubble', async () =>
      (await page<boolean>(
        `return [...document.querySelectorAll('button')].some((b) => / unread$/.test(b.getAttribute('aria-label') ?? ''));`,
      ))
        ? true
        : undefined,
    );
    await shell.driver.switchToPage(PANEL_PAGE);
  });
  afterAll(async () => {
    await shell?.stop();
    await notifications?.stop();
    await desktop?.dispose();
  });

  async function openSettings() {
    await page(
      `[...document.querySelectorAll('nav button')].find((b) => b.textContent.includes('Settings')).click();`,
    );
    await waitFor('the Settings page', async () =>
      (await page<boolean>(`return document.querySelector('[role=switch]') !== null;`))
        ? true
        : undefined,
    );
  }

  it('raises exactly one notification for a message while the panel is hidden', async () => {
    await postMessage(desktop.service, admin, group, 'The build is   green.\nShip it.');
    const [raised] = await waitFor('the notification on the bus', () => {
      const all = raisedFor();
      return all.length > 0 ? all : undefined;
    });
    expect(raised).toMatchObject({
      appName: 'Orvane Chat',
      summary: `Jordan Blake · ${GROUP}`,
      body: 'The build is green. Ship it.',
    });
    // A later message must raise its own; by then a second one for the first would be in.
    await postMessage(desktop.service, admin, group, 'And the notes.');
    const later = await waitFor('the later notification on the bus', () => {
      const all = raisedFor();
      return all.length > 1 ? all : undefined;
    });
    expect(later.filter((n) => n.body === raised!.body)).toHaveLength(1);
    expect(later.map((n) => n.body)).toEqual([raised!.body, 'And the notes.']);
  });

  it('raises none with the desktop switch off', async () => {
    await openSettings();
    await page(`document.querySelector('[role=switch]').click();`);
    expect(
      await page<string | null>(
        `return localStorage.getItem('orvane-chat-desktop-notifications');`,
      ),
    ).toBe('off');
    const before = raisedFor().length;
    await postAndWaitForThePage('Nobody should see this pop up.');
    expect(raisedFor()).toHaveLength(before);
  });

  it('keeps running without a notification service and says so on the Settings page', async () => {
    await shell.stop();
    await notifications.stopDaemon();
    // Still signed in, with the switch left off by the test before: turned on, it asks.
    shell = await desktop.startShell();
    await shell.driver.switchToPage(PANEL_PAGE);
    await waitFor('the chat page', async () =>
      (await page<boolean>(`return document.querySelector('.chat-page') !== null;`))
        ? true
        : undefined,
    );
    await openSettings();
    await page(`document.querySelector('[role=switch][aria-checked=false]').click();`);
    const text = await waitFor('the blocked text', () =>
      page<string | null>(
        `return document.querySelector('.notify-blocked')?.textContent ?? null;`,
      ).then((value) => value ?? undefined),
    );
    expect(text).toBe(
      'Notifications are turned off for Orvane Chat in your computer’s settings. Turn them on in your system’s notification settings.',
    );
    const before = notifications.raised().length;
    await postAndWaitForThePage('Still here?');
    expect(notifications.raised()).toHaveLength(before);
    expect(
      await page<string>('return document.querySelector(".settings-page") ? "shown" : "";'),
    ).toBe('shown');
  });
});
