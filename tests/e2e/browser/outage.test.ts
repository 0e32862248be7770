import { afterAll, beforeAll, describe, it } from 'vitest';
import { chat } from '../chat/chatPage';
import { DEMO, startStack, type Stack } from './harness/stack';

const SOON = { timeout: 15_000 };

describe('the pages while the service cannot be reached', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('say so in words a person understands and recover by themselves', async () => {
    const page = await stack.newPage();
    const talk = chat(page);
    await stack.signIn(page, DEMO.user);
    await talk.startDirect('Leo Martins');
    const offline = page.getByText('Offline — reconnecting…');

    await stack.service.stop();
    await offline.waitFor(SOON);
    await talk.thread.getByPlaceholder('Type a message…').fill('Anyone there?');
    await talk.thread.getByPlaceholder('Type a message…').press('Enter');
    const alert = page.getByRole('dialog', { name: 'Message not sent' });
    await alert.getByText('Couldn’t reach Orvane. Check your connection and try again.').waitFor();
    await alert.getByRole('button').click();

    // Starting while the service is away: the guard keeps asking and says why it waits.
    await page.reload();
    await page.getByText('Can’t reach Orvane. Retrying…').waitFor(SOON);
    await stack.service.start();
    await talk.bottomBar.waitFor(SOON);
    await offline.waitFor({ state: 'detached', ...SOON });
  });
});
