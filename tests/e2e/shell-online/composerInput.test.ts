import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { createGroup, signIn } from '../harness/people';
import { start, waitFor } from '../harness/processes';
import { mappedWindowTitled, xdotool } from '../desktop/harness/x11';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const REPO = resolve(import.meta.dirname, '../../..');
const CLIPBOARD_OWNER = resolve(
  REPO,
  process.env.ORVANE_BUILD_DIR ?? 'build',
  'shell',
  'orvane_clipboard_owner',
);
const GROUP = 'Composer checks';
// A one-pixel PNG.
const PIXEL = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

describe('the composer in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let folder: string;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    shell = await desktop.startShell();
    await shell.signIn(DEMO.user);
    const [admin, user] = await Promise.all(
      [DEMO.companyAdmin, DEMO.user].map((email) => signIn(desktop.service, email)),
    );
    await createGroup(desktop.service, admin!, GROUP, [user!]);
    folder = mkdtempSync(join(tmpdir(), 'orvane-composer-'));
    await waitFor('the conversation to open', () =>
      execute<boolean>(
        `const name = [...document.querySelectorAll('.chat-row-name')].find(
           (e) => e.textContent === arguments[0]);
         name?.click();
         return Boolean(name);`,
        [GROUP],
      ).then((clicked) => clicked || undefined),
    );
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  const execute = <T>(script: string, args: unknown[] = []) =>
    shell.driver.execute<T>(script, args);

  /** Gives the panel the keyboard and the composer the focus, as a click into it does. */
  async function focusComposer(): Promise<void> {
    const env = desktop.environment();
    const panel = await mappedWindowTitled(env, 'Orvane Chat');
    await xdotool(env, 'windowactivate', '--sync', panel);
    await waitFor('the composer to take the focus', () =>
      execute<boolean>(
        `const input = document.querySelector('.chat-composer-input');
         input?.focus();
         return document.hasFocus() && document.activeElement === input;`,
      ).then((focused) => focused || undefined),
    );
  }

  it('attaches a picture pasted from the clipboard, as the paperclip does', async () => {
    const picture = join(folder, 'pixel.png');
    writeFileSync(picture, PIXEL);
    const owner = start(CLIPBOARD_OWNER, [picture], { env: desktop.environment() });
    try {
      await owner.waitForOutput('the clipboard owner', /^ready$/m);
      await focusComposer();
      await xdotool(desktop.environment(), 'key', '--clearmodifiers', 'ctrl+v');
      const chips = await waitFor('the pasted picture to wait as an attachment', () =>
        execute<string[]>(
          `return [...document.querySelectorAll('.pending-chip span')].map((e) => e.textContent);`,
        ).then((names) => (names.length > 0 ? names : undefined)),
      );
      expect(chips).toHaveLength(1);
      expect(chips[0]).toMatch(/\.png$/);
      // The picture is no text: the field stays empty.
      expect(
        await execute<string>(`return document.querySelector('.chat-composer-input').value;`),
      ).toBe('');
    } finally {
      await owner.stop();
    }
  });
});
