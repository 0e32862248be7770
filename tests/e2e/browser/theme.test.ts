import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('theme choice in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  it('survives a reload and is cleared by logging out', { timeout: 120_000 }, async () => {
    const page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
    const theme = () =>
      page.evaluate(() => [
        document.documentElement.dataset.theme,
        document.documentElement.dataset.themeMode,
      ]);
    expect(await theme()).toEqual(['sapphire-glass', 'light']);

    await page.getByRole('button', { name: 'Theme' }).click();
    await page.getByRole('button', { name: 'Monokai' }).click();
    expect(await theme()).toEqual(['monokai', 'dark']);
    expect(await page.getByAltText('Orvane').first().getAttribute('src')).toBe('/logo-light.png');

    await page.reload();
    const bar = page.getByRole('navigation', { name: 'Bottom bar' });
    await bar.waitFor();
    expect(await theme()).toEqual(['monokai', 'dark']);

    await bar.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Log out' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Log out?' });
    await dialog.getByRole('button', { name: 'Log out' }).click();
    await page.waitForURL(`${stack.web}/login`);
    expect(await theme()).toEqual(['sapphire-glass', 'light']);
    expect(await page.evaluate(() => localStorage.length)).toBe(0);
  });
});
