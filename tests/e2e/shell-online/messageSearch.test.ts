import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { postMessage } from '../harness/people';
import { waitFor } from '../harness/processes';
import { mappedWindowTitled, xdotool } from '../desktop/harness/x11';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Search checks';
// More than the latest page holds, so the message looked for is in older history.
const MESSAGES = 80;
const TARGET = 12;
const text = (n: number) => `Entry ${n} tag${String(n).padStart(3, '0')} for the panel search`;

describe('message search in the real shell’s panel', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    shell = await desktop.startShell();
    const {
      admin,
      user,
      groupIds: [group],
    } = await desktop.makeGroups([GROUP]);
    for (let n = 1; n <= MESSAGES; n++)
      await postMessage(desktop.service, n % 2 === 0 ? admin : user, group!, text(n));
    await shell.signIn(DEMO.user);
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  const execute = <T>(script: string, args: unknown[] = []) =>
    shell.driver.execute<T>(script, args);

  it('finds an old message from the keyboard and opens the conversation at it', async () => {
    const env = desktop.environment();
    const panel = await mappedWindowTitled(env, 'Orvane Chat');
    await xdotool(env, 'windowactivate', '--sync', panel);
    await waitFor('the page to have the keyboard', () =>
      execute<boolean>('return document.hasFocus();').then((focused) => focused || undefined),
    );
    await xdotool(env, 'key', '--clearmodifiers', 'ctrl+k');
    await waitFor('the search field to take the focus', () =>
      execute<boolean>(
        `return document.activeElement === document.querySelector('.chat-search input');`,
      ).then((focused) => focused || undefined),
    );
    await shell.driver.type('.chat-search input', `tag${String(TARGET).padStart(3, '0')}`);
    const marked = await waitFor('the result with its match marked', () =>
      execute<string[]>(
        `return [...document.querySelectorAll('[role="option"] mark')].map((e) => e.textContent);`,
      ).then((marks) => (marks.length > 0 ? marks : undefined)),
    );
    expect(marked).toEqual([`tag${String(TARGET).padStart(3, '0')}`]);
    expect(
      await execute<string[]>(
        `return [...document.querySelectorAll('[role="listbox"] [role="group"]')]
           .map((e) => e.getAttribute('aria-label'));`,
      ),
    ).toEqual([GROUP]);

    await xdotool(env, 'key', '--clearmodifiers', 'Down', 'Return');
    const highlighted = await waitFor('the message to be shown highlighted', () =>
      execute<string | null>(
        `const row = document.querySelector('.chat-thread-row.highlighted');
         if (!row) return null;
         const list = document.querySelector('.chat-messages').getBoundingClientRect();
         const box = row.getBoundingClientRect();
         return box.top >= list.top && box.bottom <= list.bottom ? row.textContent : null;`,
      ).then((row) => row ?? undefined),
    );
    expect(highlighted).toContain(text(TARGET));
    expect(
      await execute<string>(`return document.querySelector('.chat-thread-title h2').textContent;`),
    ).toBe(GROUP);
  });
});
