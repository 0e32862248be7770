import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { postMessage } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

describe('the real shell signed in to the service', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell | undefined;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
  });
  afterEach(async () => {
    await shell?.stop();
    shell = undefined;
  });
  afterAll(async () => {
    await desktop?.dispose();
  });

  it('signs a person in through the panel and shows a conversation started afterwards, live', async () => {
    shell = await desktop.startShell();
    await shell.signIn(DEMO.user);

    const {
      admin,
      groupIds: [group],
    } = await desktop.makeGroups(['Release planning']);
    await postMessage(desktop.service, admin, group!, 'The build is green.');

    const row = await waitFor('the new conversation in the list', () =>
      shell!.driver
        .execute<string | null>(
          `const row = [...document.querySelectorAll('.chat-row')].find(
           (r) => r.querySelector('.chat-row-name')?.textContent === 'Release planning');
         return row ? row.textContent : null;`,
        )
        .then((text) => text ?? undefined),
    );
    expect(row).toContain('The build is green.');
  });
});
