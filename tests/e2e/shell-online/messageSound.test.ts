import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { createGroup, postMessage, signIn, type Person } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, PANEL_PAGE, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Morning sounds';

describe('message sounds in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let user: Person;
  let admin: Person;
  let group: string;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    user = await signIn(desktop.service, DEMO.user);
    admin = await signIn(desktop.service, DEMO.companyAdmin);
    group = await createGroup(desktop.service, admin, GROUP, [user]);
    const first = await desktop.startShell();
    await first.signIn(DEMO.user);
    // Quit, keeping the session: the next start is the usual one, signed in with the panel
    // hidden, and nobody has clicked anything in it yet.
    await first.driver.stop();
    shell = await desktop.startShell();
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  it('schedules the sound of the first message after a start with the panel hidden', async () => {
    await shell.driver.switchToPage(PANEL_PAGE);
    // Counts the notes the page starts (it schedules them only on a running context), and
    // the live frames it reads.
    await waitFor('the chat page, signed in and hidden', () =>
      shell.driver
        .execute<boolean>(
          `if (document.querySelector('.chat-page') === null) return false;
           window.__notesStarted = 0;
           window.__liveFrames = [];
           const start = OscillatorNode.prototype.start;
           OscillatorNode.prototype.start = function (...args) {
             window.__notesStarted += 1;
             return start.apply(this, args);
           };
           const parse = JSON.parse;
           JSON.parse = function (text, ...rest) {
             if (typeof text === 'string') window.__liveFrames.push(text);
             return parse.call(this, text, ...rest);
           };
           return document.visibilityState === 'hidden';`,
        )
        .then((ready) => ready || undefined),
    );
    // The page's live connection opens some time after the page shows, and a message sent
    // before that never reaches it. The person's own messages from another device make no
    // sound: one is sent until the page reads its frame, so the connection delivers.
    await waitFor('the live connection', async () => {
      const delivered = await shell.driver.execute<boolean>(
        `return window.__liveFrames.some((f) => f.includes('From my phone'));`,
      );
      if (!delivered) await postMessage(desktop.service, user, group, 'From my phone');
      return delivered || undefined;
    });
    expect(await shell.driver.execute<number>('return window.__notesStarted;')).toBe(0);
    await postMessage(desktop.service, admin, group, 'Good morning');
    const started = await waitFor('the message sound', () =>
      shell.driver
        .execute<number>('return window.__notesStarted;')
        .then((count) => (count > 0 ? count : undefined)),
    );
    expect(started).toBeGreaterThan(0);
  });
});
