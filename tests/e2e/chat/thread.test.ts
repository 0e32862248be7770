import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startStack, type Stack } from '../browser/harness/stack';
import { chat } from './chatPage';

const POLL = { timeout: 10_000 };

/** How far the scrolled message list is from its end, in pixels. */
function distanceFromEnd(scroller: Locator): Promise<number> {
  return scroller.evaluate(
    (element) => element.scrollHeight - element.scrollTop - element.clientHeight,
  );
}

/** Whether `inner` lies wholly inside the visible box of `outer`. */
async function shownWithin(inner: Locator, outer: Locator): Promise<boolean> {
  const [a, b] = await Promise.all([inner.boundingBox(), outer.boundingBox()]);
  if (!a || !b) return false;
  return a.y >= b.y && a.y + a.height <= b.y + b.height;
}

describe('a long thread keeps what matters in view', () => {
  let stack: Stack;
  let page: Page;

  beforeAll(async () => {
    stack = await startStack();
    page = await stack.newPage();
    await page.setViewportSize({ width: 1000, height: 640 });
    await stack.signIn(page, 'leo@orvane.test');
  });
  afterAll(() => stack?.close());

  it('shows the editor of the newest message and stays at the end through resizes', async () => {
    const a = chat(page);
    await a.startDirect('Priya Shah');
    for (let n = 1; n <= 14; n++) await a.send(`Line ${n} of a long thread`);
    const scroller = a.thread.locator('.chat-messages');
    await expect.poll(() => distanceFromEnd(scroller), POLL).toBeLessThan(2);

    await a
      .messageRow('Line 14 of a long thread')
      .getByRole('button', { name: 'Edit message' })
      .click();
    const save = a.thread.getByRole('button', { name: 'Save' });
    await expect.poll(() => shownWithin(save, scroller), POLL).toBe(true);
    await a.thread.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => distanceFromEnd(scroller), POLL).toBeLessThan(2);

    for (const height of [460, 720, 520]) {
      await page.setViewportSize({ width: 1000, height });
      await expect.poll(() => distanceFromEnd(scroller), POLL).toBeLessThan(2);
    }

    // A thread scrolled back by the person is left where it is. A person's scroll and a
    // window resize never share a frame: let the page see the scroll before resizing.
    await scroller.evaluate(async (element) => {
      element.scrollTop = 0;
      for (let frame = 0; frame < 3; frame++) {
        await new Promise((done) => requestAnimationFrame(done));
      }
    });
    // The page follows the list's size in a ResizeObserver made before this one, so once this
    // one has seen the new size (and a frame has passed), the page has had its say.
    const resized = await scroller.evaluateHandle((element) => {
      const before = element.getBoundingClientRect().height;
      const seen = new Promise<void>((done) => {
        const observer = new ResizeObserver(([entry]) => {
          if (entry!.borderBoxSize[0]!.blockSize === before) return;
          observer.disconnect();
          requestAnimationFrame(() => done());
        });
        observer.observe(element, { box: 'border-box' });
      });
      return { seen };
    });
    await page.setViewportSize({ width: 1000, height: 640 });
    await resized.evaluate((holder) => holder.seen);
    expect(await scroller.evaluate((element) => element.scrollTop)).toBe(0);
  });
});
