import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('guided tours in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  /** A signed-in GET to the service with the page's own session. */
  const fromService = <T>(page: Page, path: string) =>
    page.evaluate(
      async ({ base, target }) => {
        const token = localStorage.getItem('orvane_token');
        const reply = await fetch(base + target, { headers: { Authorization: `Bearer ${token}` } });
        return (await reply.json()) as unknown;
      },
      { base: stack.service.url, target: path },
    ) as Promise<T>;
  const toursSeen = async (page: Page) =>
    (await fromService<{ toursSeen: string[] }>(page, '/auth/me')).toursSeen;

  it(
    'runs the chat page tour once for a new user and again on replay',
    { timeout: 120_000 },
    async () => {
      const page = await stack.newPage();
      await stack.signIn(page, DEMO.user, 'unseen');

      // The compact layout hides the side bar, so the app tour finishes without a card.
      const card = page.getByRole('dialog', { name: 'Start a conversation' });
      await card.waitFor();
      expect(await card.getByText('Step 1 of 2').isVisible()).toBe(true);
      expect(await page.getByRole('dialog').count()).toBe(1);
      expect(await toursSeen(page)).toEqual(['team-chat']);
      await keepScreenshot(page, 'tour-chat-step-1.png');

      // With a conversation open the composer is the second step.
      const channels = await fromService<{ data: { id: string }[] }>(page, '/api/chat/channels');
      await page.goto(`${stack.web}/?channel=${channels.data[0]!.id}`);
      await card.waitFor();
      await card.getByRole('button', { name: 'Next' }).click();
      const composerStep = page.getByRole('dialog', { name: 'Send messages and files' });
      await composerStep.waitFor();
      expect(await composerStep.getByText('Step 2 of 2').isVisible()).toBe(true);
      await keepScreenshot(page, 'tour-chat-step-2.png');
      await composerStep.getByRole('button', { name: 'Finish' }).click();
      await composerStep.waitFor({ state: 'detached' });
      await expect.poll(() => toursSeen(page)).toEqual(['team-chat', 'chat-page']);

      await page.reload();
      await page.getByRole('navigation', { name: 'Bottom bar' }).waitFor();
      await page.getByRole('complementary', { name: 'Conversations' }).waitFor();
      expect(await page.getByRole('dialog').count()).toBe(0);

      await page.getByRole('button', { name: 'How to use this page' }).click();
      await card.waitFor();
      expect(await card.getByText('Step 1 of 2').isVisible()).toBe(true);
      await page.keyboard.press('Escape');
      await card.waitFor({ state: 'detached' });
    },
  );
});

/** Keeps a picture of the page for a person to look at, when ORVANE_SCREENSHOTS names a folder. */
async function keepScreenshot(page: Page, name: string): Promise<void> {
  const folder = process.env.ORVANE_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, name) });
}
