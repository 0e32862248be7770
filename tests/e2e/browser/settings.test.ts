import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { accountOf, openSettings } from './harness/account';
import { DEMO, startStack, type Stack } from './harness/stack';

// An 8 × 8 orange PNG.
const PHOTO = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEklEQVR4nGP438CAFWEXHbQSAKmzX8FBxi1QAAAAAElFTkSuQmCC',
  'base64',
);

describe('the Settings page in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('changes and removes the photo, and the header follows', { timeout: 120_000 }, async () => {
    const page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
    await openSettings(page);
    // The header's avatar, hidden in the compact layout but there.
    const headerPhoto = page.locator('.header-user img');
    expect(await headerPhoto.count()).toBe(0);

    await page
      .getByLabel('Photo file')
      .setInputFiles({ name: 'me.png', mimeType: 'image/png', buffer: PHOTO });
    await headerPhoto.waitFor({ state: 'attached' });
    const { avatarUrl } = await accountOf(stack, page);
    expect(avatarUrl).not.toBeNull();
    expect(await headerPhoto.getAttribute('src')).toBe(avatarUrl);

    await page.getByRole('button', { name: 'Remove' }).click();
    await page
      .getByRole('alertdialog', { name: 'Remove the photo?' })
      .getByRole('button', { name: 'Remove' })
      .click();
    await headerPhoto.waitFor({ state: 'detached' });
    expect((await accountOf(stack, page)).avatarUrl).toBeNull();
    await page.getByRole('button', { name: 'Upload photo' }).waitFor();
  });

  it(
    'keeps the chosen sound in the account for every device, until logging out',
    { timeout: 120_000 },
    async () => {
      const first = await stack.newPage();
      await stack.signIn(first, DEMO.user);
      await openSettings(first);
      const saved = first.waitForRequest(
        (request) =>
          request.method() === 'PUT' &&
          request.url().endsWith('/auth/me/chat-sound') &&
          (request.postDataJSON() as { sound?: string }).sound === 'bloom',
      );
      await first.getByRole('radio', { name: 'Bloom' }).click();
      await saved;
      await expect.poll(async () => (await accountOf(stack, first)).chatSound).toBe('bloom');

      const second = await stack.newPage();
      await stack.signIn(second, DEMO.user);
      await openSettings(second);
      await expect
        .poll(() => second.getByRole('radio', { name: 'Bloom' }).getAttribute('aria-checked'))
        .toBe('true');
      expect(
        await second.evaluate(() => localStorage.getItem('orvane-chat-notification-sound')),
      ).toContain('"soundId":"bloom"');

      await second.getByRole('button', { name: 'Log out' }).click();
      await second
        .getByRole('alertdialog', { name: 'Log out?' })
        .getByRole('button', { name: 'Log out' })
        .click();
      await second.waitForURL(`${stack.web}/login`);
      expect(await second.evaluate(() => localStorage.length)).toBe(0);
    },
  );

  it(
    'keeps an administrator’s new sound after a visit to Users & Roles, on the same live connection',
    { timeout: 120_000 },
    async () => {
      const page = await stack.newPage();
      const connections: string[] = [];
      page.on('websocket', (socket) => connections.push(socket.url()));
      await stack.signIn(page, DEMO.companyAdmin);
      // The account already holds a sound when the page loads: this device's first, which
      // the page sends up at once, then another one.
      await expect.poll(async () => (await accountOf(stack, page)).chatSound).not.toBeNull();
      await page.evaluate(async (base) => {
        const token = localStorage.getItem('orvane_token');
        await fetch(`${base}/auth/me/chat-sound`, {
          method: 'PUT',
          headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
          body: JSON.stringify({ sound: 'glass', volume: 0.6 }),
        });
      }, stack.service.url);
      await page.reload();
      await openSettings(page);
      await expect
        .poll(() => page.getByRole('radio', { name: 'Glass' }).getAttribute('aria-checked'))
        .toBe('true');
      await expect.poll(() => connections.length).toBeGreaterThan(0);
      const opened = [...connections];
      const saved = page.waitForResponse(
        (response) =>
          response.request().method() === 'PUT' &&
          response.url().endsWith('/auth/me/chat-sound') &&
          (response.request().postDataJSON() as { sound?: string }).sound === 'bloom',
      );
      await page.getByRole('radio', { name: 'Bloom' }).click();
      expect((await saved).ok()).toBe(true);

      const bottomBar = page.getByRole('navigation', { name: 'Bottom bar' });
      await bottomBar.getByRole('button', { name: 'Users & Roles' }).click();
      await page.getByRole('heading', { name: 'Team' }).waitFor();
      await openSettings(page);
      expect(await page.getByRole('radio', { name: 'Bloom' }).getAttribute('aria-checked')).toBe(
        'true',
      );
      expect(
        await page.evaluate(() => localStorage.getItem('orvane-chat-notification-sound')),
      ).toContain('"soundId":"bloom"');
      expect((await accountOf(stack, page)).chatSound).toBe('bloom');
      expect(connections).toEqual(opened);
    },
  );
});
