import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';
import { SMALL_PNG, pdfWithPages, uploadToLibrary } from './libraryFixtures';

// One more than a page of the service's Library list.
const NOTES = 31;

interface MessageRecord {
  attachments: { fileName: string }[];
}

describe('the Library and the viewers against the service', () => {
  let stack: Stack;
  let page: Page;
  let token: string;

  const api = async <T>(path: string): Promise<T> => {
    const reply = await fetch(`${stack.service.url}${path}`, {
      headers: { authorization: `Bearer ${token}` },
    });
    return ((await reply.json()) as { data: T }).data;
  };

  /** How many messages in the person's conversations carry a file of this name. */
  const messagesCarrying = async (fileName: string) => {
    const channels = await api<{ id: string }[]>('/api/chat/channels');
    let count = 0;
    for (const channel of channels) {
      const messages = await api<MessageRecord[]>(`/api/chat/channels/${channel.id}/messages`);
      count += messages.filter((message) =>
        message.attachments.some((attachment) => attachment.fileName === fileName),
      ).length;
    }
    return count;
  };

  const cards = () => page.getByRole('listitem').filter({ has: page.getByTitle('Share') });

  beforeAll(async () => {
    stack = await startStack();
    page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
    token = (await page.evaluate(() => localStorage.getItem('orvane_token')))!;
    for (let index = 1; index <= NOTES; index++) {
      const name = `note-${String(index).padStart(2, '0')}.txt`;
      await uploadToLibrary(stack.service, token, name, 'text/plain', Buffer.from(name));
    }
    await uploadToLibrary(stack.service, token, 'report.pdf', 'application/pdf', pdfWithPages(3));
    await uploadToLibrary(stack.service, token, 'sunset.png', 'image/png', SMALL_PNG);
    await page.goto(`${stack.web}/library`);
    await page.getByRole('heading', { name: 'Library' }).waitFor();
  });
  afterAll(() => stack?.close());

  it('lists the uploads newest first and loads the rest on request', async () => {
    await page.getByRole('button', { name: 'View sunset.png' }).waitFor();
    await expect.poll(() => cards().count()).toBe(30);
    await expect(cards().first().textContent()).resolves.toContain(
      'You · Only you · not shared yet',
    );

    const more = page.waitForRequest((request) => request.url().includes('before='));
    await page.getByRole('button', { name: 'Load more' }).click();
    await more;
    await expect.poll(() => cards().count()).toBe(NOTES + 2);
    await page.getByRole('button', { name: 'Load more' }).waitFor({ state: 'detached' });
  });

  it('searches by name after the pause and shows everything again when cleared', async () => {
    const searched = page.waitForRequest((request) => request.url().includes('q=report'));
    await page.getByLabel('Search by file name').fill('  report ');
    await searched;
    await expect.poll(() => cards().count()).toBe(1);
    await page.getByLabel('Search by file name').fill('zzz-nothing');
    await page.getByText('Nothing matches "zzz-nothing".').waitFor();
    await page.getByLabel('Search by file name').fill('');
    await expect.poll(() => cards().count()).toBe(30);
  });

  it('opens a picture in the image viewer and closes it with Escape', async () => {
    await page.getByRole('button', { name: 'View sunset.png' }).click();
    const viewer = page.getByRole('dialog', { name: 'Photo 1 of 1' });
    await viewer.waitFor();
    await expect(viewer.getByRole('img', { name: 'sunset.png' }).isVisible()).resolves.toBe(true);
    expect(await viewer.getByRole('button', { name: 'Next photo' }).count()).toBe(0);
    await page.keyboard.press('Escape');
    await viewer.waitFor({ state: 'detached' });
  });

  it('keeps the image viewer open on a click on the picture, so a double click zooms', async () => {
    await page.getByRole('button', { name: 'View sunset.png' }).click();
    const viewer = page.getByRole('dialog', { name: 'Photo 1 of 1' });
    await viewer.waitFor();
    const picture = viewer.getByRole('img', { name: 'sunset.png' });
    await picture.click();
    await picture.dblclick();
    const zoomOut = viewer.getByRole('button', { name: 'Zoom out' });
    await expect.poll(() => zoomOut.isEnabled()).toBe(true);
    // A second double click zooms back out, and the viewer is still there.
    await picture.dblclick();
    await expect.poll(() => zoomOut.isEnabled()).toBe(false);

    // A click on the bare stage beside the picture still closes.
    const stage = (await viewer.locator('.viewer-stage').boundingBox())!;
    await page.mouse.click(stage.x + 20, stage.y + stage.height - 20);
    await viewer.waitFor({ state: 'detached' });
  });

  it('opens a PDF in the document viewer and pages through it with the keys', async () => {
    const opener = page.getByRole('button', { name: 'Open report.pdf' });
    // The renderer parses in its own worker, served with the pages.
    const worker = page.waitForRequest((request) => /pdf\.worker[^/]*\.mjs$/.test(request.url()));
    await opener.click();
    expect(new URL((await worker).url()).origin).toBe(stack.web);
    const viewer = page.getByRole('dialog', { name: 'report.pdf viewer' });
    const shows = (label: string) => viewer.getByLabel(label).waitFor();
    await shows('Page 1 of 3');
    await viewer.getByText('Page 1 / 3').waitFor();
    for (const [key, label] of [
      ['ArrowRight', 'Page 2 of 3'],
      ['End', 'Page 3 of 3'],
      ['ArrowRight', 'Page 3 of 3'],
      ['Home', 'Page 1 of 3'],
      [' ', 'Page 2 of 3'],
      ['PageUp', 'Page 1 of 3'],
    ] as const) {
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      await shows(label);
    }
    // The page was drawn: the canvas holds pixels that are not all white.
    const inked = await viewer.locator('canvas').evaluate((canvas: HTMLCanvasElement) => {
      const context = canvas.getContext('2d')!;
      const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
      return data.some((value, index) => index % 4 !== 3 && value < 128);
    });
    expect(inked).toBe(true);
    await page.keyboard.press('Escape');
    await viewer.waitFor({ state: 'detached' });
    await expect
      .poll(() => opener.evaluate((element) => element === document.activeElement))
      .toBe(true);
  });

  it('shares a file to two conversations, and deleting it removes it everywhere', async () => {
    await page.getByRole('button', { name: 'Share report.pdf' }).click();
    const dialog = page.getByRole('dialog', { name: 'Share report.pdf' });
    const boxes = dialog.getByRole('checkbox');
    await boxes.first().waitFor();
    await boxes.nth(0).check();
    await boxes.nth(1).check();
    await dialog.getByRole('textbox', { name: 'Message' }).fill('The report');
    await dialog.getByRole('button', { name: 'Send to 2' }).click();
    await dialog.getByText('Shared to 2 conversations.').waitFor();
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await messagesCarrying('report.pdf')).toBe(2);

    await page.getByRole('button', { name: 'Delete report.pdf' }).first().click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete this file?' });
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => page.getByRole('button', { name: 'Open report.pdf' }).count()).toBe(0);
    expect(await messagesCarrying('report.pdf')).toBe(0);
    const left = await api<{ fileName: string }[]>('/api/chat/library?q=report');
    expect(left).toEqual([]);
  });

  it('files dropped outside a thread go into the Library after the dialog', async () => {
    await page.goto(`${stack.web}/settings`);
    await page.getByRole('heading', { name: 'Settings' }).first().waitFor();
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['dropped on the app'], 'dropped.txt', { type: 'text/plain' }));
      transfer.items.add(new File(['PK'], 'bundle.zip', { type: 'application/zip' }));
      for (const type of ['dragenter', 'dragover', 'drop'])
        document.body.dispatchEvent(
          new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }),
        );
    });
    const dialog = page.getByRole('alertdialog', { name: 'Upload 1 file to your Library?' });
    await dialog
      .getByText('"bundle.zip" isn\'t a supported file type.', { exact: false })
      .waitFor();
    await dialog.getByRole('button', { name: 'Upload' }).click();
    await page.waitForURL(`${stack.web}/library`);
    await page.getByRole('button', { name: 'Download dropped.txt' }).first().waitFor();
    const found = await api<{ fileName: string; channelId: string | null }[]>(
      '/api/chat/library?q=dropped',
    );
    expect(found).toEqual([expect.objectContaining({ fileName: 'dropped.txt', channelId: null })]);
  });
});
