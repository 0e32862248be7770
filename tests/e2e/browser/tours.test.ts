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

  /** Records the tours before `page` loads again, as if they had been finished elsewhere. */
  const finishTours = (page: Page, ids: string[]) =>
    page.evaluate(
      async ({ base, tours }) => {
        const token = localStorage.getItem('orvane_token');
        for (const id of tours) {
          await fetch(`${base}/auth/me/tours/${id}/complete`, {
            method: 'POST',
            headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
            body: '{}',
          });
        }
      },
      { base: stack.service.url, tours: ids },
    );

  /**
   * The lit cut-out and its target once the cut-out has come to rest on it, or the boxes
   * that differ. The target must also be the element drawn at its own middle: a target
   * under a drawer or outside the page would show an empty cut-out.
   */
  const spotlight = (page: Page, marker: string) =>
    page.evaluate((selector) => {
      const target = document.querySelector(selector);
      const highlight = document.querySelector('.tour-highlight');
      if (!target || !highlight) return 'no target or no cut-out';
      const t = target.getBoundingClientRect();
      const h = highlight.getBoundingClientRect();
      const near = (a: number, b: number) => Math.abs(a - b) < 1;
      const fits =
        near(h.left, t.left - 8) &&
        near(h.top, t.top - 8) &&
        near(h.right, t.right + 8) &&
        near(h.bottom, t.bottom + 8);
      if (!fits) return `cut-out ${JSON.stringify(h)} around ${JSON.stringify(t)}`;
      const layer = document.querySelector('.tour-layer')!;
      const drawn = document
        .elementsFromPoint(t.left + t.width / 2, t.top + t.height / 2)
        .find((element) => !layer.contains(element));
      return drawn !== undefined && target.contains(drawn) ? 'lit' : 'covered';
    }, `[data-tour="${marker}"]`);

  it(
    'brings each chat tour target into sight: the closed drawer opens, then closes for the composer',
    { timeout: 120_000 },
    async () => {
      const page = await stack.newPage();
      await stack.signIn(page, DEMO.user);
      const channels = await fromService<{ data: { id: string }[] }>(page, '/api/chat/channels');
      // With a conversation chosen the list starts closed, off the left edge.
      await page.goto(`${stack.web}/?channel=${channels.data[0]!.id}`);
      await page.getByRole('button', { name: 'How to use this page' }).click();
      const first = page.getByRole('dialog', { name: 'Start a conversation' });
      await first.waitFor();
      await expect.poll(() => spotlight(page, 'chat-new')).toBe('lit');

      await first.getByRole('button', { name: 'Next' }).click();
      await page.getByRole('dialog', { name: 'Send messages and files' }).waitFor();
      await expect.poll(() => spotlight(page, 'chat-composer')).toBe('lit');
    },
  );

  it(
    'scrolls the settings tour target into view in a short window',
    { timeout: 120_000 },
    async () => {
      const page = await stack.newPage();
      await page.setViewportSize({ width: 1280, height: 616 });
      await stack.signIn(page, DEMO.user);
      await page.goto(`${stack.web}/settings`);
      await page.getByRole('button', { name: 'How to use this page' }).click();
      await page.getByRole('dialog', { name: 'Pick a theme' }).waitFor();
      await expect.poll(() => spotlight(page, 'settings-appearance')).toBe('lit');
    },
  );

  it(
    'waits for the sprint bar that is drawn after loading instead of skipping its step',
    { timeout: 120_000 },
    async () => {
      const page = await stack.newPage();
      // Someone new to the scrum page: the first tour test used the demo user.
      await stack.signIn(page, DEMO.companyAdmin, 'unseen');
      await page.getByRole('dialog', { name: 'Start a conversation' }).waitFor();
      await finishTours(page, ['team-chat', 'chat-page']);
      // The sprints are held back until the rest of the page stands.
      let release: () => void = () => undefined;
      const held = new Promise<void>((resolve) => (release = resolve));
      await page.route(/\/api\/scrum\/boards\/[^/]+\/sprints$/, async (route) => {
        await held;
        await route.continue();
      });
      await page.goto(`${stack.web}/scrum`);
      await page.locator('[data-tour="scrum-new-task"]').waitFor();
      expect(await page.locator('[data-tour="scrum-sprint-bar"]').count()).toBe(0);
      release();
      const card = page.getByRole('dialog', { name: 'Sprints and backlog' });
      await card.waitFor();
      expect(await card.getByText('Step 1 of 3').isVisible()).toBe(true);
      expect(await card.getByRole('button', { name: 'Back' }).count()).toBe(0);
    },
  );
});

/** Keeps a picture of the page for a person to look at, when ORVANE_SCREENSHOTS names a folder. */
async function keepScreenshot(page: Page, name: string): Promise<void> {
  const folder = process.env.ORVANE_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, name) });
}
