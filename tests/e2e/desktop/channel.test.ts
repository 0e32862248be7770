import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../harness/processes';
import { DesktopSession } from './harness/session';
import { ShellDriver } from './harness/webdriver';

const BUBBLE = 'app://localhost/bubble.html';
const MONITOR = 'app://localhost/monitor.html';

// The command channel between the pages and the real shell: who may call, what a body may
// be, and where events go.
describe('the command channel in the real shell', () => {
  let session: DesktopSession;
  let driver: ShellDriver;

  beforeAll(async () => {
    session = await DesktopSession.start();
    driver = await ShellDriver.start(session);
    await driver.switchToPage(BUBBLE);
  });
  afterAll(async () => {
    await driver?.stop();
    await session?.dispose();
  });

  it("rejects a failed command with the shell's own text", async () => {
    const outcome = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('no_such_command').then(() => done('resolved'), done);`,
    );
    expect(outcome).toBe('command no_such_command not found');
  });

  it('refuses a call from an iframe of the same origin', async () => {
    const outcome = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement('iframe');
       frame.srcdoc = '<p>frame</p>';
       frame.onload = () =>
         frame.contentWindow
           .fetch('ipc://localhost/device_label', {
             method: 'POST',
             headers: { 'content-type': 'application/json' },
             body: '{}',
           })
           .then((r) => r.text(), (e) => 'failed: ' + e)
           .then(done);
       document.body.appendChild(frame);`,
    );
    expect(outcome).not.toMatch(/\(linux\)/);
    expect(outcome).toMatch(/refused|failed/);
  });

  it("rejects a posted notification call with the shell's own text", async () => {
    const outcome = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('shell.notify', { title: 'No body' }).then(() => done('resolved'), done);`,
    );
    expect(outcome).toBe('command shell.notify is missing argument `body`');
  });

  it('refuses a notification posted from an iframe of the same origin', async () => {
    const outcome = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       const frame = document.createElement('iframe');
       frame.srcdoc = '<p>frame</p>';
       frame.onload = () =>
         frame.contentWindow.webkit.messageHandlers.orvane
           .postMessage(JSON.stringify({ command: 'shell.notify', args: { title: 't', body: 'b' } }))
           .then(() => 'resolved', (e) => String(e?.message ?? e))
           .then(done);
       document.body.appendChild(frame);`,
    );
    expect(outcome).toBe("command channel refused: only the page's top frame may call");
  });

  it('sends a Blob body as bytes without bringing the shell down', async () => {
    const outcome = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.__orvane
         .invokeRaw('save_download', new Blob(['file bytes']), {})
         .then(() => done('resolved'), done);`,
    );
    // The bytes arrived as a raw body; only the missing name stops the command.
    expect(outcome).toBe('Missing file name.');
    const label = await driver.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('device_label').then(done, done);`,
    );
    expect(label).toMatch(/ \(linux\)$/);
  });

  it('delivers unread to the bubble and never to the monitor', async () => {
    const listen = `const done = arguments[arguments.length - 1];
       window.__received = [];
       window.__orvane.listen('unread', (count) => window.__received.push(count)).then(() => done(true), done);`;
    await driver.switchToPage(MONITOR);
    expect(await driver.executeAsync(listen)).toBe(true);
    await driver.switchToPage(BUBBLE);
    expect(await driver.executeAsync(listen)).toBe(true);

    await driver.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('set_unread', { count: 7 }).then(done, done);`,
    );
    // The shell sends a page its events before the answer to a command that page sends
    // later, so once that answer is in, every event meant for the page has run in it.
    const receivedAfterACommand = `const done = arguments[arguments.length - 1];
       window.__orvane.invoke('device_label').then(() => done(window.__received), done);`;
    await waitFor('unread on the bubble', async () =>
      (await driver.execute<number[]>('return window.__received;')).length > 0 ? true : undefined,
    );
    expect(await driver.executeAsync<number[]>(receivedAfterACommand)).toEqual([7]);
    await driver.switchToPage(MONITOR);
    expect(await driver.executeAsync<number[]>(receivedAfterACommand)).toEqual([]);
  });
});
