import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { THEMES, THEME_STORAGE_KEY } from '../../../web/core/themes/themes';
import { chat } from '../chat/chatPage';
import { checkContrast, settled } from './contrastCheck';
import { DEMO, startStack, type Stack } from './harness/stack';
import { SMALL_PNG, uploadToLibrary } from './libraryFixtures';

const LEO = { email: 'leo@orvane.test', name: 'Leo Martins' };
const ADMIN = 'Jordan Blake';
const GROUP = 'Contrast check';
const OWN_TEXT = 'A message of my own';
const OTHER_TEXT = 'A message from Leo';
const LIBRARY_IMAGE = 'sunset.png';
const LAST_ADMIN_REFUSAL = 'Your company needs at least one Company Admin.';

interface ViewCase {
  name: string;
  path: string;
  as: 'signed out' | 'member' | 'administrator';
  /** Brings the loaded page to the state to check; resolves once that state is in the page. */
  show: (page: Page) => Promise<void>;
  /** The parts the state is about, by name: axe must have measured text in each. */
  parts: (page: Page) => Record<string, Locator>;
}

const selectedRow = (page: Page) => chat(page).list.locator('.chat-row[aria-current="true"]');
const tourCard = (page: Page) => page.getByRole('dialog').filter({ hasText: /Step \d+ of \d+/ });
const taskPanel = (page: Page) => page.getByRole('dialog', { name: /^Task: / });
const removalPanel = (page: Page, name: string) =>
  page.getByRole('region', { name: `Remove ${name} from your company?` });

async function openRemovalPanel(page: Page, name: string) {
  await page.getByRole('button', { name: `Remove ${name} from company` }).click();
  await removalPanel(page, name).waitFor();
}

/**
 * Every page of the app, and the states of them a person sees on the way, each checked in
 * every theme: a new page or state joins with one row.
 */
const VIEWS: ViewCase[] = [
  {
    name: 'sign-in',
    path: '/login',
    as: 'signed out',
    show: (page) => page.getByRole('heading', { name: 'Sign in to Team Chat' }).waitFor(),
    parts: (page) => ({ heading: page.getByRole('heading', { name: 'Sign in to Team Chat' }) }),
  },
  {
    name: 'chat',
    path: '/',
    as: 'member',
    show: async (page) => {
      await chat(page).select(GROUP);
      await chat(page).messageRow(OTHER_TEXT).waitFor();
      await chat(page).messageRow(OWN_TEXT).waitFor();
    },
    parts: (page) => ({
      'message from Leo': chat(page).messageRow(OTHER_TEXT),
      'own message': chat(page).messageRow(OWN_TEXT),
    }),
  },
  {
    name: 'chat with its selected row',
    path: '/',
    as: 'member',
    show: async (page) => {
      await chat(page).select(GROUP);
      await chat(page).messageRow(OTHER_TEXT).waitFor();
      await chat(page).openDrawer();
      await selectedRow(page).waitFor();
    },
    parts: (page) => ({
      'selected row name': selectedRow(page).locator('.chat-row-name'),
      'selected row preview': selectedRow(page).locator('.chat-row-preview'),
    }),
  },
  {
    name: 'chat with a hovered row',
    path: '/',
    as: 'member',
    show: async (page) => {
      await chat(page).select(GROUP);
      await chat(page).openDrawer();
      await chat(page).row(LEO.name).hover();
    },
    parts: (page) => ({
      'hovered row preview': chat(page).row(LEO.name).locator('.chat-row-preview'),
    }),
  },
  {
    name: 'chat with a question open',
    path: '/',
    as: 'member',
    show: async (page) => {
      await chat(page).select(GROUP);
      const own = chat(page).messageRow(OWN_TEXT);
      await own.getByRole('button', { name: 'Delete message' }).click();
      await page.getByRole('alertdialog', { name: 'Delete this message?' }).waitFor();
    },
    parts: (page) => ({
      question: page.getByRole('alertdialog', { name: 'Delete this message?' }),
    }),
  },
  {
    name: 'chat with a dialog and its error line',
    path: '/',
    as: 'member',
    show: async (page) => {
      await chat(page).openDrawer();
      await chat(page).list.getByRole('button', { name: 'New' }).click();
      const dialog = page.getByRole('dialog', { name: 'New conversation' });
      await dialog.getByRole('button', { name: 'Group Channel' }).click();
      await dialog.getByRole('checkbox', { name: new RegExp(LEO.name) }).check();
      await dialog.getByRole('button', { name: 'Start Conversation' }).click();
      await dialog.getByRole('alert').getByText('Give the group a name.').waitFor();
    },
    parts: (page) => {
      const dialog = page.getByRole('dialog', { name: 'New conversation' });
      return {
        'dialog title': dialog.getByRole('heading', { name: 'New conversation' }),
        'person to pick': dialog.getByText(LEO.email),
        'error line': dialog.getByRole('alert'),
      };
    },
  },
  {
    name: 'chat with its tour open',
    path: '/',
    as: 'member',
    show: async (page) => {
      await page.getByRole('button', { name: 'How to use this page' }).click();
      await tourCard(page).waitFor();
    },
    parts: (page) => ({ 'tour card': tourCard(page) }),
  },
  {
    name: 'settings',
    path: '/settings',
    as: 'member',
    show: (page) => page.getByRole('heading', { name: 'Appearance' }).waitFor(),
    parts: (page) => ({ 'first card': page.getByRole('heading', { name: 'Account' }) }),
  },
  {
    name: 'library',
    path: '/library',
    as: 'member',
    show: (page) => page.getByRole('button', { name: `View ${LIBRARY_IMAGE}` }).waitFor(),
    parts: (page) => ({ 'file name': page.getByText(LIBRARY_IMAGE, { exact: true }) }),
  },
  {
    name: 'scrum board',
    path: '/scrum',
    as: 'member',
    show: (page) => page.locator('.scrum-card').first().waitFor(),
    parts: (page) => ({ 'first card': page.locator('.scrum-card').first() }),
  },
  {
    name: 'scrum board with a task open',
    path: '/scrum',
    as: 'member',
    show: async (page) => {
      await page.locator('.scrum-card').first().click();
      await taskPanel(page).waitFor();
    },
    parts: (page) => ({ 'task panel': taskPanel(page) }),
  },
  {
    name: 'users and roles',
    path: '/users-roles',
    as: 'administrator',
    show: (page) => page.getByRole('row').filter({ hasText: 'Priya Shah' }).waitFor(),
    parts: (page) => ({ 'team table': page.getByRole('row').filter({ hasText: 'Priya Shah' }) }),
  },
  {
    name: 'users and roles with a removal panel open',
    path: '/users-roles',
    as: 'administrator',
    show: (page) => openRemovalPanel(page, LEO.name),
    parts: (page) => {
      const panel = removalPanel(page, LEO.name);
      return {
        heading: panel.getByRole('heading'),
        explanation: panel.getByText('This revokes their access'),
        'remove button': panel.getByRole('button', { name: 'Remove Now' }),
        'cancel button': panel.getByRole('button', { name: 'Cancel' }),
      };
    },
  },
  {
    name: 'users and roles with the last administrator’s removal refused',
    path: '/users-roles',
    as: 'administrator',
    show: async (page) => {
      await openRemovalPanel(page, ADMIN);
      await removalPanel(page, ADMIN).getByRole('button', { name: 'Remove Now' }).click();
      await removalPanel(page, ADMIN).getByRole('alert').getByText(LAST_ADMIN_REFUSAL).waitFor();
    },
    parts: (page) => ({ 'refusal line': removalPanel(page, ADMIN).getByRole('alert') }),
  },
  {
    name: 'users and roles with the last administrator’s role change refused',
    path: '/users-roles',
    as: 'administrator',
    show: async (page) => {
      await page.getByRole('combobox', { name: `Role of ${ADMIN}` }).selectOption('USER');
      await page.getByRole('alert').getByText(LAST_ADMIN_REFUSAL).waitFor();
    },
    parts: (page) => ({ 'refusal line': page.getByRole('alert') }),
  },
];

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
    // A second conversation, for a row that is not the selected one.
    await chat(leo).openDrawer();
    await chat(leo).startDirect('Priya Shah');
    const token = await signedIn.evaluate(() => localStorage.getItem('orvane_token'));
    await uploadToLibrary(stack.service, token!, LIBRARY_IMAGE, 'image/png', SMALL_PNG);
    await signedOut.goto(`${stack.web}/login`);
  }, 120_000);
  afterAll(() => stack?.close());

  const cases = VIEWS.flatMap((view) => THEMES.map((theme) => ({ ...view, theme })));

  it.each(cases)('$name in $theme.id meets WCAG AA contrast', async ({ theme, ...view }) => {
    const page = { 'signed out': signedOut, member: signedIn, administrator }[view.as];
    await page.evaluate(
      ([key, id]) => localStorage.setItem(key!, id!),
      [THEME_STORAGE_KEY, theme.id],
    );
    await page.goto(`${stack.web}${view.path}`);
    await view.show(page);
    await settled(page);
    const { failures, unmeasured } = await checkContrast(page, view.parts(page));
    expect(unmeasured).toEqual([]);
    expect(failures).toEqual([]);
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
