import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';

/** The signed-in person's name as the service keeps it. */
async function nameOf(stack: Stack, page: Page): Promise<string> {
  const token = await page.evaluate(() => localStorage.getItem('orvane_token'));
  const reply = await fetch(`${stack.service.url}/auth/me`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return ((await reply.json()) as { fullName: string }).fullName;
}

async function openSettings(page: Page) {
  await page
    .getByRole('navigation', { name: 'Bottom bar' })
    .getByRole('button', { name: 'Settings' })
    .click();
  await page.getByRole('heading', { name: 'Account' }).waitFor();
}

describe('a member’s name in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('joins with the name the invitation gave and changes it in Settings', async () => {
    const admin = await stack.newPage();
    await stack.signIn(admin, DEMO.companyAdmin);
    await admin.goto(`${stack.web}/users-roles`);
    await admin.getByLabel('Email address').fill('lena@orvane.test');
    await admin.getByLabel('Name (optional)').fill('Lena Ortiz');
    await admin.getByRole('button', { name: 'Send Invite' }).click();
    const pending = admin.getByRole('region', { name: 'Pending invites' });
    await pending.getByText('Lena Ortiz · lena@orvane.test').waitFor();

    const lena = await stack.newPage();
    await stack.signIn(lena, 'lena@orvane.test');
    expect(await nameOf(stack, lena)).toBe('Lena Ortiz');
    await openSettings(lena);
    const field = lena.getByLabel('Your name');
    expect(await field.inputValue()).toBe('Lena Ortiz');
    await field.fill('  Lena M. Ortiz ');
    await field.press('Enter');
    await expect.poll(() => field.inputValue()).toBe('Lena M. Ortiz');
    expect(await nameOf(stack, lena)).toBe('Lena M. Ortiz');

    // An emptied field keeps the name and says why.
    await field.fill('');
    await field.press('Enter');
    await lena.getByRole('alert').filter({ hasText: 'Enter your name.' }).waitFor();
    expect(await field.inputValue()).toBe('Lena M. Ortiz');

    await lena.reload();
    await openSettings(lena);
    expect(await lena.getByLabel('Your name').inputValue()).toBe('Lena M. Ortiz');
  });
});
