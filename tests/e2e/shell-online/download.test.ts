import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { postMessage, uploadAttachment } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

// The name a person gave the file; the shell must save it under a clean one.
const SENT_NAME = 'Q3: plan?.txt';
const CONTENT = 'Ship the files work.\n';

describe('downloading an attachment in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    const signedIn = await desktop.startSignedIn(['Quarterly files']);
    ({ shell } = signedIn);
    const { admin, groupIds } = signedIn;
    const attachment = await uploadAttachment(
      desktop.service,
      admin,
      SENT_NAME,
      'text/plain',
      CONTENT,
    );
    await postMessage(desktop.service, admin, groupIds[0]!, 'The plan', [attachment]);
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  /** Clicks the first element matching the selector whose text or title is `label`. */
  const clickLabelled = (selector: string, label: string) =>
    waitFor(`"${label}" to click`, () =>
      shell.driver
        .execute<boolean>(
          `const target = [...document.querySelectorAll(arguments[0])].find(
             (e) => e.title === arguments[1] || e.textContent.trim() === arguments[1]);
           if (!target || target.disabled) return false;
           target.click();
           return true;`,
          [selector, label],
        )
        .then((clicked) => clicked || undefined),
    );

  async function download(): Promise<string> {
    await clickLabelled('button.chat-file', `Download ${SENT_NAME}`);
    await shell.dialogMessage('Download this file?');
    await clickLabelled('.dialog-card button', 'Download');
    const saved = await shell.dialogMessage('Download complete');
    await clickLabelled('.dialog-card button', 'Close');
    return saved.replace(/^Saved to /, '');
  }

  it('saves into the Downloads folder under a clean name, and a second copy beside it', async () => {
    await clickLabelled('.chat-row-name', 'Quarterly files');
    const downloads = join(desktop.session.home, 'Downloads');

    const first = await download();
    expect(first).toBe(join(downloads, 'Q3_ plan_.txt'));
    expect(readFileSync(first, 'utf8')).toBe(CONTENT);

    const second = await download();
    expect(second).toBe(join(downloads, 'Q3_ plan_ (1).txt'));
    expect(readFileSync(second, 'utf8')).toBe(CONTENT);
    // Nothing else: no temporary file is left behind.
    expect(readdirSync(downloads).sort()).toEqual(['Q3_ plan_ (1).txt', 'Q3_ plan_.txt']);
    expect(existsSync(first)).toBe(true);
  });
});
