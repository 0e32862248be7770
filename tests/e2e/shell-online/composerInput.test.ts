import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { spawnSync } from 'node:child_process';
import { start, waitFor } from '../harness/processes';
import { mappedWindows, mappedWindowTitled, windowOrigin, xdotool } from '../desktop/harness/x11';
import { builtProgram } from '../harness/builtProgram';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const CLIPBOARD_OWNER = builtProgram('shell', 'orvane_clipboard_owner');
const GROUP = 'Composer checks';
// A one-pixel PNG.
const PIXEL = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

/**
 * The columns of the picture that hold red pixels: the spell checker's underline is red,
 * the composer's text and frame are not.
 */
function redColumns(png: Buffer): number[] {
  const pixels = spawnSync('convert', ['png:-', 'txt:-'], { input: png, maxBuffer: 64 << 20 });
  const columns = new Set<number>();
  for (const line of pixels.stdout.toString().split('\n')) {
    const match = /^(\d+),\d+: \((\d+),(\d+),(\d+)/.exec(line);
    if (!match) continue;
    const [x, red, green, blue] = match.slice(1).map(Number) as [number, number, number, number];
    if (red > green + 60 && red > blue + 60) columns.add(x);
  }
  return [...columns].sort((a, b) => a - b);
}

describe('the composer in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  let folder: string;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    ({ shell } = await desktop.startSignedIn([GROUP]));
    folder = mkdtempSync(join(tmpdir(), 'orvane-composer-'));
    await shell.openConversation(GROUP);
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

  it("attaches a picture pasted through the context menu's Paste", async () => {
    const env = desktop.environment();
    const picture = join(folder, 'menu-pixel.png');
    writeFileSync(picture, PIXEL);
    const owner = start(CLIPBOARD_OWNER, [picture], { env });
    try {
      await owner.waitForOutput('the clipboard owner', /^ready$/m);
      await focusComposer();
      const chips = () =>
        execute<number>(`return document.querySelectorAll('.pending-chip').length;`);
      const before = await chips();
      const box = await execute<{ x: number; y: number; width: number; height: number }>(
        `const { x, y, width, height } =
           document.querySelector('.chat-composer-input').getBoundingClientRect();
         return { x, y, width, height };`,
      );
      const origin = await windowOrigin(env, await mappedWindowTitled(env, 'Orvane Chat'));
      await xdotool(
        env,
        'mousemove',
        String(Math.round(origin.x + box.x + box.width / 2)),
        String(Math.round(origin.y + box.y + box.height / 2)),
      );
      const windowsBefore = await mappedWindows(env, shell.pid);
      await xdotool(env, 'click', '3');
      // Keys pressed before the menu is on screen and holds the keyboard go to the page.
      await waitFor('the context menu on screen', async () =>
        (await mappedWindows(env, shell.pid)).some(
          (window) => !windowsBefore.some((known) => known.id === window.id),
        )
          ? true
          : undefined,
      );
      // With nothing selected, Paste is the menu's first item that can be chosen.
      await xdotool(env, 'key', 'Down');
      await xdotool(env, 'key', 'Return');
      await waitFor('the pasted picture to wait as an attachment', async () =>
        (await chips()) > before ? true : undefined,
      );
      expect(await chips()).toBe(before + 1);
      expect(
        await execute<string>(`return document.querySelector('.chat-composer-input').value;`),
      ).toBe('');
    } finally {
      await owner.stop();
    }
  });

  it('marks a misspelt word in the composer, and only that word', async () => {
    await focusComposer();
    const correct = 'Ship the plans ';
    await shell.driver.type('.chat-composer-input', `${correct}tomorow `);
    const marked = await waitFor('the misspelt word to be marked', async () => {
      const columns = redColumns(await shell.driver.screenshot('.chat-composer-input'));
      return columns.length > 0 ? columns : undefined;
    });
    // Where the misspelt word starts in the field: after its padding and the correct words.
    const start = await execute<number>(
      `const input = document.querySelector('.chat-composer-input');
       const style = getComputedStyle(input);
       const context = document.createElement('canvas').getContext('2d');
       context.font = style.font;
       return parseFloat(style.paddingLeft) + parseFloat(style.borderLeftWidth) +
         context.measureText(arguments[0]).width;`,
      [correct],
    );
    expect(marked[0]!).toBeGreaterThanOrEqual(Math.floor(start) - 1);
  });
});
