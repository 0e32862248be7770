import AxeBuilder from '@axe-core/playwright';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { THEMES, THEME_STORAGE_KEY } from '../../../web/core/themes/themes';
import { chat } from '../chat/chatPage';
import { DEMO, startStack, type Stack } from './harness/stack';
import { SMALL_PNG, uploadToLibrary } from './libraryFixtures';

const LEO = { email: 'leo@orvane.test', name: 'Leo Martins' };
const GROUP = 'Contrast check';
const OWN_TEXT = 'A message of my own';
const OTHER_TEXT = 'A message from Leo';
const LIBRARY_IMAGE = 'sunset.png';

interface PageCase {
  name: string;
  path: string;
  as: 'signed out' | 'member' | 'administrator';
  /** Resolves once the page shows what is to be checked. */
  ready: (page: Page) => Promise<void>;
}

/** Every page of the app, each checked in every theme: a new page joins with one row. */
const PAGES: PageCase[] = [
  {
    name: 'sign-in',
    path: '/login',
    as: 'signed out',
    ready: (page) => page.getByRole('heading', { name: 'Sign in to Team Chat' }).waitFor(),
  },
  {
    name: 'chat',
    path: '/',
    as: 'member',
    ready: async (page) => {
      await chat(page).select(GROUP);
      await chat(page).messageRow(OTHER_TEXT).waitFor();
      await chat(page).messageRow(OWN_TEXT).waitFor();
    },
  },
  {
    name: 'settings',
    path: '/settings',
    as: 'member',
    ready: (page) => page.getByRole('heading', { name: 'Appearance' }).waitFor(),
  },
  {
    name: 'library',
    path: '/library',
    as: 'member',
    ready: (page) => page.getByRole('button', { name: `View ${LIBRARY_IMAGE}` }).waitFor(),
  },
  {
    name: 'scrum board',
    path: '/scrum',
    as: 'member',
    ready: (page) => page.locator('.scrum-card').first().waitFor(),
  },
  {
    name: 'users and roles',
    path: '/users-roles',
    as: 'administrator',
    ready: (page) => page.getByRole('row').filter({ hasText: 'Priya Shah' }).waitFor(),
  },
];

/** Readable lines for the contrast failures axe finds on the page as it stands. */
async function contrastFailures(page: Page): Promise<string[]> {
  const { violations } = await new AxeBuilder({ page }).withRules(['color-contrast']).analyze();
  return violations.flatMap((violation) =>
    violation.nodes.map((node) => `${node.target.join(' ')}: ${node.any[0]?.message ?? ''}`),
  );
}

/** Names of the buttons on the page that still have the browser's own look. */
function unstyledButtons(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll('button')]
      .filter((button) => getComputedStyle(button).borderTopStyle === 'outset')
      .map((button) => button.textContent || button.getAttribute('aria-label') || '?'),
  );
}

describe('pages in every theme', () => {
  let stack: Stack;
  let signedIn: Page;
  let signedOut: Page;
  let administrator: Page;
  let leo: Page;

  beforeAll(async () => {
    stack = await startStack();
    signedIn = await stack.newPage();
    signedOut = await stack.newPage();
    administrator = await stack.newPage();
    leo = await stack.newPage();
    await stack.signIn(signedIn, DEMO.user);
    await stack.signIn(administrator, DEMO.companyAdmin);
    await stack.signIn(leo, LEO.email);
    await chat(leo).startGroup(GROUP, ['Priya Shah']);
    await chat(leo).send(OTHER_TEXT);
    await chat(signedIn).select(GROUP);
    await chat(signedIn).send(OWN_TEXT);
    const token = await signedIn.evaluate(() => localStorage.getItem('orvane_token'));
    await uploadToLibrary(stack.service, token!, LIBRARY_IMAGE, 'image/png', SMALL_PNG);
    await signedOut.goto(`${stack.web}/login`);
  }, 120_000);
  afterAll(() => stack?.close());

  const cases = PAGES.flatMap((pageCase) => THEMES.map((theme) => ({ ...pageCase, theme })));

  it.each(cases)('$name in $theme.id meets WCAG AA contrast', async ({ theme, ...pageCase }) => {
    const page = { 'signed out': signedOut, member: signedIn, administrator }[pageCase.as];
    await page.evaluate(
      ([key, id]) => localStorage.setItem(key!, id!),
      [THEME_STORAGE_KEY, theme.id],
    );
    await page.goto(`${stack.web}${pageCase.path}`);
    await pageCase.ready(page);
    expect(await contrastFailures(page)).toEqual([]);
  });

  it('leaves no button with the browser’s own look in the editor, selection and add panel', async () => {
    // Leo made the group, so he may add members.
    const page = leo;
    const talk = chat(page);
    await page.goto(`${stack.web}/`);
    await talk.select(GROUP);
    await talk.messageRow(OTHER_TEXT).getByRole('button', { name: 'Edit message' }).click();
    await talk.thread.getByRole('textbox', { name: 'Edit message text' }).waitFor();
    expect(await unstyledButtons(page)).toEqual([]);
    await talk.thread.getByRole('button', { name: 'Cancel' }).click();

    await talk.thread.getByRole('button', { name: 'Select messages' }).click();
    await talk.thread.getByRole('toolbar', { name: 'Selected messages' }).waitFor();
    expect(await unstyledButtons(page)).toEqual([]);
    await talk.thread.getByRole('button', { name: 'Cancel' }).click();

    const settings = await talk.openGroupSettings();
    await settings.getByRole('button', { name: 'Add', exact: true }).click();
    await settings.getByRole('button', { name: 'Cancel' }).waitFor();
    expect(await unstyledButtons(page)).toEqual([]);
  });
});
