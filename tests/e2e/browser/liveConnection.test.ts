import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('live connection against the service', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('is dropped by a service restart and restored with a reconnected event', async () => {
    const page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
    // The app's own socket may still be opening; leave it first, so the socket awaited
    // below is the probe's and not one the navigation closes.
    await page.goto('about:blank');
    const opened = page.waitForEvent('websocket');
    await page.goto(`${stack.web}/probe/`);
    const socket = await opened;
    expect(socket.url()).toMatch(/\/ws\/chat\?token=.+/);

    const closed = socket.waitForEvent('close');
    await stack.service.stop();
    await closed;
    await stack.service.start();

    await expect
      .poll(() => page.evaluate(() => window.liveEvents.map((event) => event.type)), {
        timeout: 15_000,
      })
      .toContain('reconnected');
  });
});
