import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mailCount, waitForCode } from './harness/outbox';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('sign-in in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('signs in with the code from the outbox and shows the app', async () => {
    const page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
    await page.getByRole('navigation', { name: 'Bottom bar' }).waitFor();
    const token = await page.evaluate(() => localStorage.getItem('orvane_token'));
    expect(token?.split('.')).toHaveLength(3);
  });

  it('shows the service’s own error for a wrong code', async () => {
    const page = await stack.newPage();
    const before = mailCount(stack.service.outbox);
    await page.goto(`${stack.web}/login`);
    await page.getByLabel('Email').fill(DEMO.user);
    await page.getByRole('button', { name: 'Send code' }).click();
    const code = await waitForCode(stack.service.outbox, DEMO.user, before);
    const wrong = code.slice(0, 5) + String((Number(code[5]) + 1) % 10);

    await page.getByLabel('Sign-in code').fill(wrong);
    const [reply] = await Promise.all([
      page.waitForResponse((response) => response.url().endsWith('/auth/otp/verify')),
      page.getByRole('button', { name: 'Sign in' }).click(),
    ]);
    const { error } = (await reply.json()) as { error: string };
    expect(reply.status()).toBeGreaterThanOrEqual(400);
    expect(error).toBeTruthy();
    await page.getByRole('alert').getByText(error, { exact: true }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('orvane_token'))).toBeNull();
  });

  it.each(['/settings', '/library', '/users-roles'])(
    'sends a signed-out visit to %s to /login',
    async (path) => {
      const page = await stack.newPage();
      await page.goto(stack.web + path);
      await page.waitForURL(`${stack.web}/login`);
      await page.getByRole('heading', { name: 'Sign in to Team Chat' }).waitFor();
    },
  );
});
