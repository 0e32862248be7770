import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page, Route } from 'playwright-core';
import { startStack, type Stack } from '../browser/harness/stack';
import { createGroup, postMessage, signIn, type Person } from '../harness/people';
import { chat } from './chatPage';

const POLL = { timeout: 15_000 };
const MESSAGES = 250;

/** The text of the n-th message of the seeded conversation, counted from 1. */
function seeded(n: number): string {
  return `Note ${String(n).padStart(3, '0')} marker${String(n).padStart(3, '0')} of the long history`;
}

/** Where a row's top is on the screen. */
async function topOf(row: Locator): Promise<number> {
  const box = await row.boundingBox();
  if (!box) throw new Error('the row is not drawn');
  return box.y;
}

/** Whether `inner` lies wholly inside the visible box of `outer`. */
async function shownWithin(inner: Locator, outer: Locator): Promise<boolean> {
  if ((await inner.count()) === 0) return false;
  const [a, b] = await Promise.all([inner.boundingBox(), outer.boundingBox()]);
  if (!a || !b) return false;
  return a.y >= b.y && a.y + a.height <= b.y + b.height;
}

/** Scrolls the list as a person does, and lets the page see it before going on. */
function scrollTo(scroller: Locator, where: 'top' | 'end' | number): Promise<void> {
  return scroller.evaluate(async (element, to) => {
    element.scrollTop = to === 'top' ? 0 : to === 'end' ? element.scrollHeight : to;
    for (let frame = 0; frame < 2; frame++) {
      await new Promise((done) => requestAnimationFrame(done));
    }
  }, where);
}

/** Holds the requests for older messages until the test lets them through. */
async function holdOlderPages(page: Page) {
  let held = 0;
  let open: () => void = () => undefined;
  const gate = new Promise<void>((done) => (open = done));
  const pattern = /\/messages\?before=/;
  const hold = async (route: Route) => {
    held += 1;
    await gate;
    await route.continue();
  };
  await page.route(pattern, hold);
  return {
    held: () => held,
    /** Lets the held requests and every later one through. */
    release: () => open(),
  };
}

describe('a conversation read back to its start and searched', () => {
  let stack: Stack;
  let page: Page;
  let leo: Person;
  let priya: Person;
  let group: string;

  beforeAll(async () => {
    stack = await startStack();
    leo = await signIn(stack.service, 'leo@orvane.test');
    priya = await signIn(stack.service, 'priya@orvane.test');
    group = await createGroup(stack.service, leo, 'Long history', [priya]);
    for (let n = 1; n <= MESSAGES; n++)
      await postMessage(stack.service, n % 2 === 0 ? priya : leo, group, seeded(n));
    page = await stack.newPage();
    await page.setViewportSize({ width: 1000, height: 640 });
    await stack.signIn(page, 'leo@orvane.test');
  });
  afterAll(() => stack?.close());

  it('scrolls back to the first message, holding the message in view while a page loads', async () => {
    const a = chat(page);
    await a.select('Long history');
    const scroller = a.thread.locator('.chat-messages');
    await a.messageRow(seeded(MESSAGES)).waitFor();
    const start = a.thread.getByText('Start of the conversation');

    const pages = await holdOlderPages(page);
    await scrollTo(scroller, 'top');
    // The latest page starts with the 201st message; the request for the page before it waits.
    await expect.poll(() => pages.held(), POLL).toBe(1);
    const reading = a.messageRow(seeded(201));
    const before = await topOf(reading);
    await a.thread.getByRole('status', { name: 'Loading earlier messages' }).waitFor();
    pages.release();
    await a.messageRow(seeded(200)).waitFor();
    await expect
      .poll(async () => Math.abs((await topOf(reading)) - before), POLL)
      .toBeLessThanOrEqual(2);
    // Once the rows drawn around it are measured too, it is still where it was.
    await scroller.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
    expect(Math.abs((await topOf(reading)) - before)).toBeLessThanOrEqual(2);

    for (let tries = 0; tries < 20 && (await start.count()) === 0; tries++) {
      await scrollTo(scroller, 'top');
      await a.thread
        .getByRole('status', { name: 'Loading earlier messages' })
        .waitFor({ state: 'detached' });
    }
    await scrollTo(scroller, 'top');
    await expect.poll(() => shownWithin(start, scroller), POLL).toBe(true);
    await expect.poll(() => shownWithin(a.messageRow(seeded(1)), scroller), POLL).toBe(true);
  });

  it('stays where the reader is when a message arrives, and offers the way to it', async () => {
    const a = chat(page);
    const scroller = a.thread.locator('.chat-messages');
    await scrollTo(scroller, 'end');
    await a.messageRow(seeded(MESSAGES)).waitFor();
    await scrollTo(scroller, 'top');
    const reading = a.messageRow(seeded(1));
    const before = await topOf(reading);

    await postMessage(stack.service, priya, group, 'A live message while reading back');
    const pill = a.thread.getByRole('button', { name: 'New messages' });
    await pill.waitFor(POLL);
    expect(Math.abs((await topOf(reading)) - before)).toBeLessThanOrEqual(2);

    await pill.click();
    await a.messageRow('A live message while reading back').waitFor();
    await expect
      .poll(
        () =>
          scroller.evaluate(
            (element) => element.scrollHeight - element.scrollTop - element.clientHeight,
          ),
        POLL,
      )
      .toBeLessThan(2);
    await pill.waitFor({ state: 'detached' });
  });

  it('keeps an edit’s draft while its message is scrolled out of view and back', async () => {
    const a = chat(page);
    const scroller = a.thread.locator('.chat-messages');
    await scrollTo(scroller, 'end');
    // Odd-numbered messages are Leo's own.
    await a
      .messageRow(seeded(MESSAGES - 1))
      .getByRole('button', { name: 'Edit message' })
      .click();
    const editor = a.thread.getByRole('textbox', { name: 'Edit message text' });
    await editor.fill('A draft typed before reading back');

    await scrollTo(scroller, 'top');
    await expect.poll(() => shownWithin(a.messageRow(seeded(1)), scroller), POLL).toBe(true);
    // Far above, the rows around the edited one are no longer drawn.
    expect(await a.messageRow(seeded(MESSAGES - 3)).count()).toBe(0);
    await scrollTo(scroller, 'end');
    await expect.poll(() => shownWithin(editor, scroller), POLL).toBe(true);
    expect(await editor.inputValue()).toBe('A draft typed before reading back');
    await editor.press('Escape');
    await a.messageRow(seeded(MESSAGES - 1)).waitFor();
  });

  it('finds a message 200 back from the list head and opens the thread there', async () => {
    const a = chat(page);
    await page.keyboard.press('Control+K');
    const field = a.list.getByRole('combobox', { name: 'Search chat' });
    await expect
      .poll(() => field.evaluate((element) => element === document.activeElement))
      .toBe(true);
    await field.fill('marker050');
    const results = a.list.getByRole('listbox', { name: 'Search results' });
    const result = results.getByRole('option', { name: /Note 050/ });
    await result.waitFor(POLL);
    expect(await results.getByRole('group', { name: 'Long history' }).count()).toBe(1);
    expect(await result.locator('mark').allTextContents()).toEqual(['marker050']);

    await field.press('ArrowDown');
    await expect.poll(() => result.getAttribute('aria-selected')).toBe('true');
    await field.press('Enter');
    await results.waitFor({ state: 'detached' });

    const scroller = a.thread.locator('.chat-messages');
    const target = a.thread.locator('.chat-thread-row.highlighted', { hasText: seeded(50) });
    await target.waitFor(POLL);
    expect(await shownWithin(target, scroller)).toBe(true);
    // The loaded pages around it: the 51st message is drawn below it, the 49th above.
    await a.messageRow(seeded(51)).waitFor();
    await a.messageRow(seeded(49)).waitFor();

    const last = a.messageRow('A live message while reading back');
    const later = a.thread.getByRole('status', { name: 'Loading later messages' });
    for (let tries = 0; tries < 20 && (await last.count()) === 0; tries++) {
      await scrollTo(scroller, 'end');
      await later.waitFor({ state: 'detached' });
    }
    await scrollTo(scroller, 'end');
    await expect.poll(() => shownWithin(last, scroller), POLL).toBe(true);
  });

  it('offers the latest message to a reader of an older page when one arrives', async () => {
    const a = chat(page);
    // The list has slid away with the thread opened: the shortcut brings it and its field back.
    await page.keyboard.press('Control+F');
    const field = a.list.getByRole('combobox', { name: 'Search chat' });
    await field.fill('marker100');
    await a.list.getByRole('option', { name: /Note 100/ }).click();
    await a.thread.locator('.chat-thread-row.highlighted', { hasText: seeded(100) }).waitFor(POLL);

    await postMessage(stack.service, priya, group, 'Posted while an older page is read');
    const pill = a.thread.getByRole('button', { name: 'New messages' });
    await pill.waitFor(POLL);
    await pill.click();
    const scroller = a.thread.locator('.chat-messages');
    await expect
      .poll(() => shownWithin(a.messageRow('Posted while an older page is read'), scroller), POLL)
      .toBe(true);
  });

  it('says so when nothing matches, and Escape closes the results', async () => {
    const a = chat(page);
    await page.keyboard.press('Control+K');
    const field = a.list.getByRole('combobox', { name: 'Search chat' });
    await field.fill('nowhereword');
    const none = a.list.getByText('No messages match “nowhereword”.');
    await none.waitFor(POLL);
    await field.press('Escape');
    await none.waitFor({ state: 'detached' });
  });
});
