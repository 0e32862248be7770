import { execFile, spawnSync } from 'node:child_process';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { createGroup, postMessage, signIn, type Person } from '../harness/people';
import { start, waitFor, type Child } from '../harness/processes';
import { builtProgram } from '../harness/builtProgram';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const run = promisify(execFile);
const NOTIFICATION_SERVER = builtProgram('shell', 'orvane_notification_server');
const GROUP = 'Harbour crew';
// Selected while the notifications arrive, so the group's messages stay unread.
const OTHER = 'Boat repairs';

/** One Notify call as the test notification service printed it. */
interface Notified {
  id: number;
  summary: string;
  body: string;
  actions: string[];
  hints: string[];
  image?: [number, number];
}

/** The actions of a Notify call as pairs of key and label. */
function actionPairs(notified: Notified): [string, string][] {
  const pairs: [string, string][] = [];
  for (let i = 0; i + 1 < notified.actions.length; i += 2)
    pairs.push([notified.actions[i]!, notified.actions[i + 1]!]);
  return pairs;
}

describe('the actions of a message notification in the real shell', () => {
  let desktop: OnlineDesktop;
  let server: Child;
  let shell: OnlineShell;
  let admin: Person;
  let user: Person;
  let group: string;

  const page = <T>(script: string) => shell.driver.execute<T>(script);

  async function api<T>(person: Person, path: string): Promise<T> {
    const reply = await fetch(`${desktop.service.url}${path}`, {
      headers: { authorization: `Bearer ${person.token}` },
    });
    if (!reply.ok) throw new Error(`GET ${path}: ${reply.status}`);
    return ((await reply.json()) as { data: T }).data;
  }

  const unread = async () =>
    (await api<{ id: string; unreadCount: number }[]>(user, '/api/chat/channels')).find(
      (channel) => channel.id === group,
    )?.unreadCount;

  /** A notification service offering `capabilities`, in place of any before it. */
  async function startServer(capabilities: string[]): Promise<void> {
    await server?.stop();
    server = start(NOTIFICATION_SERVER, capabilities, { env: desktop.environment() });
    await server.waitForOutput('the test notification service', /^ready$/m);
  }

  function notified(): Notified[] {
    return server.output
      .split('\n')
      .filter((line) => line.startsWith('{'))
      .map((line) => JSON.parse(line) as Notified);
  }

  /** Posts a message to the group and waits for the notification the shell raises for it. */
  async function notifyOf(text: string): Promise<Notified> {
    await postMessage(desktop.service, admin, group, text);
    return waitFor(`the notification of "${text}"`, () => notified().find((n) => n.body === text));
  }

  async function act(method: 'Invoke' | 'Reply', id: number, argument: string): Promise<void> {
    await run(
      'dbus-send',
      [
        '--session',
        '--print-reply',
        '--dest=org.freedesktop.Notifications',
        '/org/freedesktop/Notifications',
        `org.orvane.TestNotifications.${method}`,
        `uint32:${id}`,
        `string:${argument}`,
      ],
      { env: desktop.environment() },
    );
  }

  const panelHidden = async () =>
    (await page<string>('return document.visibilityState;')) === 'hidden';

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    await startServer(['body-markup', 'actions', 'inline-reply']);
    user = await signIn(desktop.service, DEMO.user);
    admin = await signIn(desktop.service, DEMO.companyAdmin);
    // The sender's photo, 640 x 480: the service stores it square.
    const photo = spawnSync('convert', ['-size', '640x480', 'xc:#2a7', 'png:-']).stdout;
    const form = new FormData();
    form.append('file', new File([photo], 'photo.png', { type: 'image/png' }));
    const uploaded = await fetch(`${desktop.service.url}/auth/me/avatar`, {
      method: 'POST',
      headers: { authorization: `Bearer ${admin.token}` },
      body: form,
    });
    expect(uploaded.ok).toBe(true);
    group = await createGroup(desktop.service, admin, GROUP, [user]);
    await createGroup(desktop.service, admin, OTHER, [user]);
    shell = await desktop.startShell();
    await shell.signIn(DEMO.user);
    await waitFor(`${OTHER} to be selected`, async () => {
      await shell.driver.execute(
        `[...document.querySelectorAll('.chat-row-name')].find((e) => e.textContent === arguments[0])?.click();`,
        [OTHER],
      );
      return (await page<string | null>(
        `return document.querySelector('.chat-row.selected .chat-row-name')?.textContent ?? null;`,
      )) === OTHER
        ? true
        : undefined;
    });
    await page('window.__orvane.invoke("hide_panel");');
    await waitFor('the panel to hide', async () => ((await panelHidden()) ? true : undefined));
  });
  afterAll(async () => {
    await shell?.stop();
    await server?.stop();
    await desktop?.dispose();
  });

  it("offers Mark as read and a reply, with the sender's photo as its icon", async () => {
    const shown = await notifyOf('The ferry leaves at six.');
    expect(actionPairs(shown)).toEqual([
      ['default', 'Open'],
      ['page-mark-read', 'Mark as read'],
      ['inline-reply', 'Reply'],
    ]);
    expect(shown.image).toEqual([96, 96]);
  });

  it('marks the conversation read on Mark as read and leaves the panel hidden', async () => {
    const shown = await notifyOf('Bring the spare ropes.');
    await waitFor('the message counted unread', async () =>
      ((await unread()) ?? 0) > 0 ? true : undefined,
    );
    await act('Invoke', shown.id, 'page-mark-read');
    await waitFor('the conversation read', async () => ((await unread()) === 0 ? true : undefined));
    expect(await panelHidden()).toBe(true);
  });

  it("sends an inline reply to the message's conversation as the person's message", async () => {
    const shown = await notifyOf('Who takes the night watch?');
    await act('Reply', shown.id, 'I will, from ten.');
    const reply = await waitFor('the reply in the conversation', async () =>
      (
        await api<{ body?: string; author: { id: string } }[]>(
          admin,
          `/api/chat/channels/${group}/messages`,
        )
      ).find((message) => message.body === 'I will, from ten.'),
    );
    expect(reply.author.id).toBe(user.id);
    expect(await panelHidden()).toBe(true);
  });

  it('offers only what the notification service has', async () => {
    await startServer(['body-markup', 'actions']);
    expect(actionPairs(await notifyOf('Tide tables are up.'))).toEqual([
      ['default', 'Open'],
      ['page-mark-read', 'Mark as read'],
    ]);
    await startServer(['body-markup']);
    expect(actionPairs(await notifyOf('Rain from noon.'))).toEqual([['default', 'Open']]);
  });
});
