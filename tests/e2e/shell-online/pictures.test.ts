import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { postMessage, uploadAttachment } from '../harness/people';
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
    const signedIn = await desktop.startSignedIn(['Site photos']);
    ({ shell } = signedIn);
    const { admin, groupIds } = signedIn;
    const photo = await uploadAttachment(desktop.service, admin, 'pixel.png', 'image/png', PIXEL);
    await postMessage(desktop.service, admin, groupIds[0]!, 'From the site', [photo]);
  });
  afterAll(async () => {
    await shell?.stop();
    await desktop?.dispose();
  });

  it("shows a message's picture, which the page's content policy lets in", async () => {
    await shell.openConversation('Site photos');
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
