import { existsSync, mkdirSync, readFileSync, writeFileSync, chmodSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { NotificationService } from './harness/notificationService';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';
import { mappedWindows, windowPid, xdotool } from './harness/x11';

const BUBBLE_PAGE = 'app://localhost/bubble.html';

// The page's Notification and the link opener in the real shell, with no service behind
// the pages: notifications go to notification-daemon on the desktop's private bus, links
// to a recording handler registered as the desktop's web browser.
describe('notifications and links in the real shell', () => {
  let session: DesktopSession;
  let notifications: NotificationService;
  let driver: ShellDriver;
  let opened: string;

  beforeAll(async () => {
    session = await DesktopSession.start();
    opened = join(session.home, 'opened.txt');
    registerRecordingBrowser(session.home, opened);
    notifications = await NotificationService.listen(session);
    driver = await ShellDriver.start(session);
    await driver.switchToPage(BUBBLE_PAGE);
  });
  afterAll(async () => {
    await driver?.stop();
    await notifications?.stop();
    await session?.dispose();
  });

  const page = <T>(script: string) =>
    driver.executeAsync<T>(`const done = arguments[arguments.length - 1]; ${script}`);

  it('reads denied without a notification service, and keeps running', async () => {
    const permission = await waitFor('the permission from the shell', async () => {
      const state = await driver.execute<string>('return Notification.permission;');
      return state === 'default' ? undefined : state;
    });
    expect(permission).toBe('denied');
    const outcome = await page<string>(
      `const n = new Notification('Nobody listens', { body: 'hello' });
       n.onerror = () => done('error'); n.onshow = () => done('shown');`,
    );
    expect(outcome).toBe('error');
    expect(await page<string>('Notification.requestPermission().then(done);')).toBe('denied');
  });

  it('shows a notification with the title, the body and the program as its sender', async () => {
    await notifications.startDaemon();
    expect(await page<string>('Notification.requestPermission().then(done);')).toBe('granted');
    expect(await driver.execute<string>('return Notification.permission;')).toBe('granted');
    const shown = await page<string>(
      `const n = new Notification('Grace Hopper · Design', { body: 'The build is <b>green</b> & done.' });
       n.onerror = () => done('error'); n.onshow = () => done('shown');`,
    );
    expect(shown).toBe('shown');
    const [raised] = await waitFor('the Notify call on the bus', () => {
      const all = notifications.raised();
      return all.length > 0 ? all : undefined;
    });
    expect(raised).toMatchObject({
      appName: 'Orvane Chat',
      summary: 'Grace Hopper · Design',
      // notification-daemon reads markup: the message's own text must not become any.
      body: 'The build is &lt;b&gt;green&lt;/b&gt; &amp; done.',
    });
    expect(raised!.hints).toMatch(
      /string "desktop-entry"\s+variant\s+string "solutions\.orvane\.chat"/,
    );
  });

  it('opens the panel when the notification is clicked', async () => {
    const env = session.environment();
    const shellPid = await windowPid(env, 'Orvane Chat Bubble');
    const popup = await waitFor('the notification on screen', async () => {
      const [window] = await mappedWindows(env, notifications.daemonPid!);
      return window;
    });
    await xdotool(
      env,
      'mousemove',
      String(popup.x + popup.width / 2),
      String(popup.y + popup.height / 2),
      'click',
      '1',
    );
    await waitFor('the panel on screen', async () =>
      (await mappedWindows(env, shellPid)).some((w) => w.title === 'Orvane Chat')
        ? true
        : undefined,
    );
  });

  it('opens a new-window web link with the default browser, as one argument, and stays', async () => {
    const before = await driver.currentUrl();
    await page(
      `const link = document.createElement('a');
       link.href = 'https://example.com/a b?q=1;touch /tmp/x';
       link.target = '_blank';
       document.body.append(link);
       link.click();
       link.remove();
       done();`,
    );
    // The recorder's shell creates the file before it writes the line: wait for a whole line.
    const lines = await waitFor('the browser started', () => {
      const written = existsSync(opened) ? readFileSync(opened, 'utf8') : '';
      return written.endsWith('\n') ? written.split('\n').filter(Boolean) : undefined;
    });
    expect(lines).toEqual(['https://example.com/a%20b?q=1;touch%20/tmp/x']);
    expect(await driver.currentUrl()).toBe(before);
  });

  it('sends javascript:, file: and mail addresses nowhere', async () => {
    const refusals = await page<string[]>(
      `Promise.all(['javascript:alert(1)', 'file:///etc/passwd', 'mailto:ada@example.com', 'https://'].map(
         (url) => window.__orvane.invoke('shell.open_url', { url }).then(() => 'opened', (text) => text),
       )).then(done);`,
    );
    expect(refusals).toEqual([
      'Not allowed to open url javascript:alert(1)',
      'Not allowed to open url file:///etc/passwd',
      'Not allowed to open url mailto:ada@example.com',
      'Not allowed to open url https://',
    ]);
    writeFileSync(opened, '');
    // A web link clicked after them must reach the browser; once it has, they had their turn.
    await page(
      `for (const href of ['javascript:void 0', 'file:///etc/passwd', 'https://example.com/after']) {
         const link = document.createElement('a');
         link.href = href; link.target = '_blank';
         document.body.append(link); link.click(); link.remove();
       }
       done();`,
    );
    await waitFor(
      'the later link in the browser',
      () => readFileSync(opened, 'utf8').includes('https://example.com/after\n') || undefined,
    );
    expect(readFileSync(opened, 'utf8')).toBe('https://example.com/after\n');
  });

  it('keeps what it knows of a service that refuses notifications while too many are open', async () => {
    const askedBefore = notifications.calls('GetCapabilities');
    const raisedBefore = notifications.raised().length;
    expect(askedBefore).toBeGreaterThan(0);
    // notification-daemon refuses new notifications once about twenty are open.
    const outcomes = await page<string[]>(
      `const outcomes = [];
       const raise = (i) => new Promise((resolve) => {
         const n = new Notification('Busy', { body: String(i) });
         n.onshow = () => resolve('shown'); n.onerror = () => resolve('refused');
       });
       (async () => { for (let i = 0; i < 24; i++) outcomes.push(await raise(i)); done(outcomes); })();`,
    );
    expect(outcomes.slice(-3)).toEqual(['refused', 'refused', 'refused']);
    // Any question the shell asked came before its last notification on the bus.
    await waitFor('every call on the bus', () =>
      notifications.raised().length === raisedBefore + outcomes.length ? true : undefined,
    );
    // A refusal is an answer from the same service: asking its capabilities again would cost
    // every later notification a round trip.
    expect(notifications.calls('GetCapabilities')).toBe(askedBefore);
  });
});

/** A desktop entry that is the default web browser and writes each argument it gets to `log`. */
function registerRecordingBrowser(home: string, log: string): void {
  const script = join(home, 'record-browser');
  writeFileSync(
    script,
    `#!/bin/sh\nfor argument in "$@"; do printf '%s\\n' "$argument" >> '${log}'; done\n`,
  );
  chmodSync(script, 0o755);
  const applications = join(home, 'data', 'applications');
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, 'record-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  writeFileSync(
    join(home, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=record-browser.desktop\nx-scheme-handler/https=record-browser.desktop\n',
  );
}
