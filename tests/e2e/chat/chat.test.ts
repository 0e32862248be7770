import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startStack, type Stack } from '../browser/harness/stack';
import { chat } from './chatPage';

const LEO = { email: 'leo@orvane.test', name: 'Leo Martins' };
const MINA = { email: 'mina@orvane.test', name: 'Mina Park' };
const PRIYA = { name: 'Priya Shah' };
const LIVE = { timeout: 15_000 };

describe('chat between two people in two browsers', () => {
  let stack: Stack;
  let leo: Page;
  let mina: Page;

  beforeAll(async () => {
    stack = await startStack();
    leo = await stack.newPage();
    mina = await stack.newPage();
    await stack.signIn(leo, LEO.email);
    await stack.signIn(mina, MINA.email);
  });
  afterAll(() => stack?.close());

  it('delivers a direct message live, counts it unread, and follows edits and deletion', async () => {
    const a = chat(leo);
    const b = chat(mina);
    await b.bottomBar.getByRole('button', { name: 'Settings' }).click();
    // Conversations the demo data may hold count too; this one adds exactly one.
    const unreadBefore = await b.unreadTotal();

    await a.startDirect(MINA.name);
    await a.send('Hello Mina');

    await b.waitForUnread(unreadBefore + 1);
    await b.bottomBar.getByRole('button', { name: 'Chat' }).click();
    await b.select(LEO.name);
    await b.messageRow('Hello Mina').waitFor();
    await b.waitForUnread(unreadBefore);

    await a.send('Are you there?');
    await b.messageRow('Are you there?').waitFor(LIVE);

    await a.messageRow('Hello Mina').getByRole('button', { name: 'Edit message' }).click();
    const editor = a.thread.getByRole('textbox', { name: 'Edit message text' });
    await editor.fill('Hello Mina, edited');
    await editor.press('Enter');
    await b.messageRow('Hello Mina, edited').getByText('· edited').waitFor(LIVE);

    await a
      .messageRow('Hello Mina, edited')
      .getByRole('button', { name: 'Delete message' })
      .click();
    await a.confirm('Delete this message?', 'Delete');
    for (const side of [a, b]) {
      await side.messageRow('Hello Mina, edited').waitFor({ state: 'detached', ...LIVE });
    }
    expect(await b.messages().count()).toBe(1);
  });

  it('shows markup and script in a message as plain text and runs nothing', async () => {
    const a = chat(leo);
    const b = chat(mina);
    const payload = `<img src=x onerror="window.pwned=1"><script>window.pwned=2</script><b>bold</b>`;
    await a.send(payload);
    await b.messageRow('<b>bold</b>').waitFor(LIVE);
    for (const page of [leo, mina]) {
      expect(await page.evaluate(() => (window as { pwned?: number }).pwned)).toBeUndefined();
      expect(
        await page.locator('.chat-bubble img, .chat-bubble script, .chat-bubble b').count(),
      ).toBe(0);
    }
    expect(await b.messageRow('<b>bold</b>').locator('.chat-text').innerText()).toBe(payload);
  });

  it('creates, renames, changes members of, archives and restores a group', async () => {
    const a = chat(leo);
    const b = chat(mina);
    await a.startGroup('Launch', [MINA.name]);
    await a.thread.getByRole('heading', { name: 'Launch' }).waitFor();
    await a.send('Launch notes');
    await a.send('Scratch that');

    const settings = await a.openGroupSettings();
    const nameField = settings.getByRole('textbox', { name: 'Group name' });
    await nameField.fill('Launch Crew');
    await settings.getByRole('button', { name: 'Save name' }).click();
    await a.thread.getByRole('heading', { name: 'Launch Crew' }).waitFor(LIVE);
    await b.openDrawer();
    await b.row('Launch Crew').waitFor(LIVE);

    await settings.getByRole('button', { name: 'Add', exact: true }).click();
    await settings.getByRole('checkbox', { name: PRIYA.name }).check();
    await settings.getByRole('button', { name: 'Add 1' }).click();
    await settings.getByText('Members (3)').waitFor(LIVE);

    await settings
      .locator('.chat-member-row', { hasText: PRIYA.name })
      .getByRole('button', { name: 'Remove member' })
      .click();
    await a.confirm(`Remove ${PRIYA.name}?`, 'Remove');
    await settings.getByText('Members (2)').waitFor(LIVE);

    await settings.getByRole('button', { name: 'Archive group' }).click();
    await a.confirm('Archive this group?', 'Archive');
    await settings.waitFor({ state: 'detached' });
    await a.openDrawer();
    await a.row('Launch Crew').waitFor({ state: 'detached', ...LIVE });

    await a.list.getByRole('button', { name: 'Show archived groups' }).click();
    await a.row('Launch Crew').click();
    await a.thread.getByText('Archived', { exact: true }).waitFor();
    // No new words: no composer, and the own message offers no editing.
    await a.thread.getByText('This group is archived.').waitFor();
    expect(await a.thread.getByPlaceholder('Type a message…').count()).toBe(0);
    const notes = a.messageRow('Launch notes');
    await notes.getByRole('button', { name: 'Copy message' }).waitFor();
    expect(await notes.getByRole('button', { name: 'Edit message' }).count()).toBe(0);
    // Deleting one's own message is still allowed, as the service does.
    await a.messageRow('Scratch that').getByRole('button', { name: 'Delete message' }).click();
    await a.confirm('Delete this message?', 'Delete');
    await a.messageRow('Scratch that').waitFor({ state: 'detached', ...LIVE });
    expect(await a.thread.getByRole('button', { name: 'Select messages' }).count()).toBe(1);

    await a.thread.getByRole('button', { name: 'Restore group' }).click();
    await a.list.getByRole('button', { name: 'Show archived groups' }).waitFor(LIVE);
    await a.thread.getByRole('heading', { name: 'Launch Crew', exact: true }).waitFor(LIVE);
    await a.thread.getByPlaceholder('Type a message…').waitFor();
    await a.send('Back in business');
  });

  it('reconnects after a service restart and reloads list and thread without duplicates', async () => {
    const a = chat(leo);
    const b = chat(mina);
    await a.select(MINA.name);
    await b.select(LEO.name);
    await b.messageRow('Are you there?').waitFor();
    const shownBefore = await b.messages().count();
    const rowsBefore = await b.list.getByRole('listitem').count();

    // The open thread catches up from its last message.
    const reloadedThread = mina.waitForRequest(
      (request) =>
        request.method() === 'GET' &&
        /\/channels\/[^/]+\/messages\?after=[^&]+$/.test(request.url()),
      { timeout: 30_000 },
    );
    await stack.service.stop();
    await stack.service.start();
    await reloadedThread;

    await a.send('Back again');
    await b.messageRow('Back again').waitFor(LIVE);
    expect(await b.messages().count()).toBe(shownBefore + 1);
    expect(await b.messageRow('Are you there?').count()).toBe(1);
    expect(await b.list.getByRole('listitem').count()).toBe(rowsBefore);
  });
});
