import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('navigation and guards in a browser', () => {
  let stack: Stack;
  beforeAll(async () => {
    stack = await startStack();
  });
  afterAll(() => stack?.close());

  // A button's text ends with its label; an unread badge may come before it.
  async function bottomBarLabels(email: string) {
    const page = await stack.newPage();
    await stack.signIn(page, email);
    const bar = page.getByRole('navigation', { name: 'Bottom bar' });
    await bar.waitFor();
    const texts = await bar.getByRole('button').allInnerTexts();
    return { bar, page, labels: texts.map((text) => text.trim().split('\n').at(-1)) };
  }

  it('gives a USER four bottom-bar buttons and sends them from /users-roles to /', async () => {
    const { bar, page, labels } = await bottomBarLabels(DEMO.user);
    expect(labels).toEqual(['Chat', 'Library', 'Scrum Board', 'Settings']);
    await bar.getByRole('button', { name: 'Settings' }).click();
    await page.waitForURL(`${stack.web}/settings`);
    await page.goto(`${stack.web}/users-roles`);
    await page.waitForURL(`${stack.web}/`);
  });

  it('gives a COMPANY_ADMIN five, with Users & Roles', async () => {
    const { bar, page, labels } = await bottomBarLabels(DEMO.companyAdmin);
    expect(labels).toEqual(['Chat', 'Library', 'Scrum Board', 'Users & Roles', 'Settings']);
    await bar.getByRole('button', { name: 'Users & Roles' }).click();
    await page.waitForURL(`${stack.web}/users-roles`);
  });

  it('shows the plan page on every guarded route to a user without Team Chat', async () => {
    const page = await stack.newPage();
    await stack.signIn(page, DEMO.withoutChat);
    for (const path of ['/', '/library', '/scrum', '/settings']) {
      await page.goto(stack.web + path);
      const heading = page.getByRole('heading', { name: "Team Chat isn't part of your plan" });
      await heading.waitFor();
      expect(await page.getByRole('navigation').count()).toBe(0);
      expect(page.url()).toBe(stack.web + path);
    }
    const link = page.getByRole('link', { name: 'Go to Applications' });
    expect(await link.getAttribute('href')).toMatch(/\/applications$/);
  });
});
