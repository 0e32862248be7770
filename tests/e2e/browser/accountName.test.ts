import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { accountOf, openSettings } from './harness/account';
import { DEMO, startStack, type Stack } from './harness/stack';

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
    expect((await accountOf(stack, lena)).fullName).toBe('Lena Ortiz');
    await openSettings(lena);
    const field = lena.getByLabel('Your name');
    expect(await field.inputValue()).toBe('Lena Ortiz');
    await field.fill('  Lena M. Ortiz ');
    await field.press('Enter');
    await expect.poll(() => field.inputValue()).toBe('Lena M. Ortiz');
    expect((await accountOf(stack, lena)).fullName).toBe('Lena M. Ortiz');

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
