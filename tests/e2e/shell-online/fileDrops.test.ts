import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { start, waitFor, type Child } from '../harness/processes';
import { mappedWindowTitled, windowOrigin, xdotool } from '../desktop/harness/x11';
import { builtProgram } from '../harness/builtProgram';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const DRAG_SOURCE = builtProgram('shell', 'orvane_drag_source');
const GROUP = 'Dropped files';

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

describe('files dropped from another program in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let folder: string;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    ({ shell } = await desktop.startSignedIn([GROUP]));
    folder = mkdtempSync(join(tmpdir(), 'orvane-drops-'));
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  const execute = <T>(script: string, args: unknown[] = []) =>
    shell.driver.execute<T>(script, args);

  /** The element's box in the panel's page, once it is there. */
  const boxOf = (selector: string) =>
    waitFor(`${selector} on the page`, () =>
      execute<Box | null>(
        `const e = document.querySelector(arguments[0]);
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return { left: r.left, top: r.top, width: r.width, height: r.height };`,
        [selector],
      ).then((box) => box ?? undefined),
    );

  /**
   * Drags the files from a program of its own onto the middle of `selector`, as a person
   * does from a file manager: press on the source, move onto the panel, wait until the
   * page shows the drop `overlay`, release.
   */
  async function dropOnto(selector: string, overlay: string, files: string[]): Promise<void> {
    const env = desktop.environment();
    const source: Child = start(
      DRAG_SOURCE,
      files.map((file) => `file://${file}`),
      { env },
    );
    try {
      await source.waitForOutput('the drag source', /^ready$/m);
      const sourceWindow = await waitFor('the drag source window', () =>
        mappedWindowTitled(env, 'Drag source'),
      );
      const panelWindow = await mappedWindowTitled(env, 'Orvane Chat');
      const target = await boxOf(selector);
      const origin = await windowOrigin(env, panelWindow);
      const x = Math.round(origin.x + target.left + target.width / 2);
      const y = Math.round(origin.y + target.top + target.height / 2);
      await xdotool(env, 'mousemove', '--window', sourceWindow, '40', '40');
      await xdotool(env, 'mousedown', '1');
      // GTK starts a drag once the pointer has moved past its threshold.
      await xdotool(env, 'mousemove', '--window', sourceWindow, '70', '70');
      await waitFor('the page to show that it takes the drop', async () => {
        await xdotool(env, 'mousemove', String(x), String(y + 1));
        await xdotool(env, 'mousemove', String(x), String(y));
        return (await execute<boolean>(`return document.querySelector(arguments[0]) !== null;`, [
          overlay,
        ]))
          ? true
          : undefined;
      });
      await xdotool(env, 'mouseup', '1');
      await source.waitForOutput('the drop', /^(dropped|failed)$/m);
      expect(source.output).toMatch(/^dropped$/m);
    } finally {
      await source.stop();
    }
  }

  // Before any conversation is open, while the conversation list is on screen.
  it('offers a file dropped outside the thread to the Library, and refuses a folder', async () => {
    const file = join(folder, 'plan.md');
    writeFileSync(file, '# Plan\n');
    await dropOnto('.chat-list-head', '.app-drop-overlay', [file, folder]);
    const rows = await waitFor('the Library dialog', () =>
      execute<string[]>(
        `return [...document.querySelectorAll('.drop-row-name')].map((e) => e.textContent);`,
      ).then((names) => (names.length > 0 ? names : undefined)),
    );
    expect(rows).toEqual(['plan.md']);
    await execute(`document.querySelector('.drop-cancel').click();`);
    await waitFor('the Library dialog to close', () =>
      execute<boolean>(`return document.querySelector('.drop-rows') === null;`).then(
        (closed) => closed || undefined,
      ),
    );
  });

  it('sends a file dropped on the thread to the open conversation', async () => {
    const file = join(folder, 'site notes.txt');
    writeFileSync(file, 'Measured the north wall.\n');
    await shell.openConversation(GROUP);
    await boxOf('.chat-composer');
    await dropOnto('.chat-messages', '.drop-overlay', [file]);
    const sent = await waitFor('the file in the conversation', () =>
      execute<string | null>(
        `const name = document.querySelector('.chat-messages .chat-file-name');
         return name ? name.textContent : null;`,
      ).then((name) => name ?? undefined),
    );
    expect(sent).toBe('site notes.txt');
  });
});
