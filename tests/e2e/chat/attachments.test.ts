import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startStack, type Stack } from '../browser/harness/stack';
import { chat } from './chatPage';

const POLL = { timeout: 15_000 };

describe('attachments in a conversation', () => {
  let stack: Stack;
  let page: Page;

  beforeAll(async () => {
    stack = await startStack();
    page = await stack.newPage();
    await page.setViewportSize({ width: 1100, height: 720 });
    await stack.signIn(page, 'leo@orvane.test');
  });
  afterAll(() => stack?.close());

  it('sends two attached files with a message; a refused type is named and never sent', async () => {
    const a = chat(page);
    await a.startDirect('Priya Shah');
    await page.getByLabel('Choose files').setInputFiles([
      {
        name: 'agenda.md',
        mimeType: 'application/octet-stream',
        buffer: Buffer.from('# Agenda\n'),
      },
      { name: 'numbers.csv', mimeType: 'text/csv', buffer: Buffer.from('a,b\n1,2\n') },
      { name: 'tools.zip', mimeType: 'application/zip', buffer: Buffer.from('PK') },
    ]);

    const alert = page.getByRole('dialog', { name: "Some files weren't attached" });
    await expect
      .poll(() => alert.textContent(), POLL)
      .toContain(
        '"tools.zip" isn\'t a supported file type. Allowed: PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images.',
      );
    await alert.getByRole('button', { name: 'OK' }).click();
    const chips = page.getByRole('list', { name: 'Attachments to send' }).getByRole('listitem');
    await expect.poll(() => chips.allTextContents(), POLL).toEqual(['agenda.md', 'numbers.csv']);

    await page.getByLabel('Message').fill('Notes for Monday');
    await page.getByRole('button', { name: 'Send' }).click();
    const row = a.messageRow('Notes for Monday');
    await expect
      .poll(() => row.locator('.chat-file-name').allTextContents(), POLL)
      .toEqual(['agenda.md', 'numbers.csv']);
    await expect.poll(() => chips.count(), POLL).toBe(0);
    expect(await row.getByTitle('Download agenda.md').isVisible()).toBe(true);
    expect(await page.getByText('tools.zip').count()).toBe(0);
  });
});
