import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO } from '../browser/harness/stack';
import { createGroup, postMessage, signIn, uploadAttachment } from '../harness/people';
import { waitFor } from '../harness/processes';
import { OnlineDesktop, type OnlineShell } from './harness/onlineShell';

// A one-pixel PNG.
const PIXEL = new Uint8Array(
  Buffer.from(
    'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
    'base64',
  ),
);

describe('pictures from the service in the real shell', () => {
  let desktop: OnlineDesktop;
  let shell: OnlineShell;

  beforeAll(async () => {
    desktop = await OnlineDesktop.start();
    shell = await desktop.startShell();
    await shell.signIn(DEMO.user);
    const [admin, user] = await Promise.all(
      [DEMO.companyAdmin, DEMO.user].map((email) => signIn(desktop.service, email)),
    );
    const group = await createGroup(desktop.service, admin!, 'Site photos', [user!]);
    const photo = await uploadAttachment(desktop.service, admin!, 'pixel.png', 'image/png', PIXEL);
    await postMessage(desktop.service, admin!, group, 'From the site', [photo]);
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  it("shows a message's picture, which the page's content policy lets in", async () => {
    await waitFor('the conversation to open', () =>
      shell.driver
        .execute<boolean>(
          `const name = [...document.querySelectorAll('.chat-row-name')].find(
             (e) => e.textContent === 'Site photos');
           name?.click();
           return Boolean(name);`,
        )
        .then((clicked) => clicked || undefined),
    );
    const width = await waitFor('the picture to load', () =>
      shell.driver
        .execute<number>(
          `const image = document.querySelector('img.chat-image');
           return image && image.complete ? image.naturalWidth : -1;`,
        )
        .then((loaded) => (loaded >= 0 ? loaded : undefined)),
    );
    expect(width).toBe(1);
  });
});
