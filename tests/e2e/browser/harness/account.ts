import type { Page } from 'playwright-core';
import type { Stack } from './stack';

/** What the tests read of a person's record. */
export interface Account {
  fullName: string;
  role: string;
  modules: string[];
  avatarUrl: string | null;
  chatSound: string | null;
  chatSoundVolume: number | null;
}

/** The record of the person signed in on `page`, as the service keeps it. */
export async function accountOf(stack: Stack, page: Page): Promise<Account> {
  const token = await page.evaluate(() => localStorage.getItem('orvane_token'));
  const reply = await fetch(`${stack.service.url}/auth/me`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  return (await reply.json()) as Account;
}

/** Opens Settings from the bottom bar and waits for its Account section. */
export async function openSettings(page: Page): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Bottom bar' })
    .getByRole('button', { name: 'Settings' })
    .click();
  await page.getByRole('heading', { name: 'Account' }).waitFor();
}
