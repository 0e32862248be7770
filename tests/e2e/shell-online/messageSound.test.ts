import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { createGroup, postMessage, signIn, type Person } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, PANEL_PAGE, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Morning sounds';

describe('message sounds in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let admin: Person;
  let group: string;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    const user = await signIn(desktop.service, DEMO.user);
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
    // Counts the notes the page starts; the page schedules them only on a running context.
    await waitFor('the chat page, signed in and hidden', () =>
      shell.driver
        .execute<boolean>(
          `if (document.querySelector('.chat-page') === null) return false;
           window.__notesStarted = 0;
           const start = OscillatorNode.prototype.start;
           OscillatorNode.prototype.start = function (...args) {
             window.__notesStarted += 1;
             return start.apply(this, args);
           };
           return document.visibilityState === 'hidden';`,
        )
        .then((ready) => ready || undefined),
    );
    await postMessage(desktop.service, admin, group, 'Good morning');
    const started = await waitFor('the message sound', () =>
      shell.driver
        .execute<number>('return window.__notesStarted;')
        .then((count) => (count > 0 ? count : undefined)),
    );
    expect(started).toBeGreaterThan(0);
  });
});
