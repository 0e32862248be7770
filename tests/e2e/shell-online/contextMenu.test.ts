import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mappedWindows, windowOrigin, xdotool, type X11Window } from '../desktop/harness/x11';
import { postMessage, uploadAttachment } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

const GROUP = 'Site plans';
const PICTURE_NAME = 'harbour map.png';
// The service keeps pictures as WebP, and a saved one is named for what it holds.
const SAVED_NAME = 'harbour map.webp';
const PANEL = 'Orvane Chat';

describe("the picture's context menu in the real shell", () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;
  // The picture as the service keeps it.
  let picture: Buffer;

  const env = () => desktop.environment();
  const execute = <T>(script: string, args: unknown[] = []) =>
    shell.driver.execute<T>(script, args);

  /** The shell's mapped windows that were not there before: its menus. */
  const windowsBut = async (before: X11Window[]): Promise<X11Window[]> =>
    (await mappedWindows(env(), shell.pid)).filter(
      (window) => !before.some((known) => known.id === window.id),
    );

  const clickDialogButton = (label: string) =>
    waitFor(`"${label}" to click`, () =>
      execute<boolean>(
        `const button = [...document.querySelectorAll('.dialog-card button')].find(
           (b) => b.textContent.trim() === arguments[0]);
         button?.click();
         return Boolean(button);`,
        [label],
      ).then((clicked) => clicked || undefined),
    );

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    const signedIn = await desktop.startSignedIn([GROUP]);
    ({ shell } = signedIn);
    const { admin, groupIds } = signedIn;
    const png = spawnSync('convert', ['-size', '160x120', 'gradient:navy-gold', 'png:-']).stdout;
    const attachment = await uploadAttachment(
      desktop.service,
      admin,
      PICTURE_NAME,
      'image/png',
      new Uint8Array(png),
    );
    picture = Buffer.from(await (await fetch(attachment.fileUrl)).arrayBuffer());
    await postMessage(desktop.service, admin, groupIds[0]!, 'The new berths', [attachment]);
    await shell.openConversation(GROUP);
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  it('"Save Image to Downloads" saves the picture there under its own name', async () => {
    const box = await waitFor('the picture loaded and standing still', async () => {
      const [before, after] = await shell.driver.executeAsync<
        [DOMRectInit | null, DOMRectInit | null]
      >(
        `const done = arguments[arguments.length - 1];
         const read = () => {
           const image = document.querySelector('img.chat-image');
           if (!image || !image.complete || image.naturalWidth === 0) return null;
           const { x, y, width, height } = image.getBoundingClientRect();
           return { x, y, width, height };
         };
         const first = read();
         requestAnimationFrame(() => requestAnimationFrame(() => done([first, read()])));`,
      );
      return before && JSON.stringify(before) === JSON.stringify(after) ? before : undefined;
    });
    const panel = await waitFor('the panel window', async () =>
      (await mappedWindows(env(), shell.pid)).find((window) => window.title === PANEL),
    );
    const origin = await windowOrigin(env(), panel.id);
    await xdotool(
      env(),
      'mousemove',
      String(Math.round(origin.x + box.x! + box.width! / 2)),
      String(Math.round(origin.y + box.y! + box.height! / 2)),
    );
    const before = await mappedWindows(env(), shell.pid);
    await xdotool(env(), 'click', '3');
    // Keys pressed before the menu is on screen and holds the keyboard go to the page.
    await waitFor('the context menu on screen', async () => {
      const shown = await windowsBut(before);
      return shown.length > 0 ? true : undefined;
    });
    // Its last item is the picture's save; Up from no item chooses the last one. The keys go
    // through XTest to the menu, which holds the keyboard.
    await xdotool(env(), 'key', 'Up');
    await xdotool(env(), 'key', 'Return');

    // The save asks first, as the page's own download does.
    await shell.dialogMessage('Download this image?');
    await clickDialogButton('Download');
    const saved = join(desktop.session.home, 'Downloads', SAVED_NAME);
    expect(await shell.dialogMessage('Download complete')).toBe(`Saved to ${saved}`);
    await clickDialogButton('Close');
    await waitFor(`${saved} written`, () =>
      existsSync(saved) && readFileSync(saved).equals(picture) ? true : undefined,
    );
    await waitFor('the menu gone', async () =>
      (await windowsBut(before)).length === 0 ? true : undefined,
    );
  });
});
