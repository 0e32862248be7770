import type { Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { accountOf } from './harness/account';
import { DEMO, startStack, type Stack } from './harness/stack';

describe('the Users & Roles page in a browser', () => {
  let stack: Stack;
  let admin: Page;

  async function openUsersRoles() {
    await admin.goto(`${stack.web}/users-roles`);
    await admin.getByRole('heading', { name: 'Team' }).waitFor();
  }

  const row = (name: string) => admin.getByRole('row').filter({ hasText: name });

  beforeAll(async () => {
    stack = await startStack();
    admin = await stack.newPage();
    await stack.signIn(admin, DEMO.companyAdmin);
  });
  afterAll(() => stack?.close());

  it('invites an address that then joins with its role by signing in', async () => {
    await openUsersRoles();
    await admin.getByRole('heading', { name: 'Users & Roles' }).waitFor();
    await admin.getByText('Orvane Demo', { exact: false }).first().waitFor();
    await admin.getByLabel('Email address').fill('nina@orvane.test');
    await admin.getByRole('combobox', { name: 'Role', exact: true }).selectOption('OJT_TRAINEE');
    await admin.getByText('By default trainees can only open Projects').waitFor();
    await admin.getByRole('combobox', { name: 'Role', exact: true }).selectOption('HR_MANAGER');
    await admin.getByRole('button', { name: 'Send Invite' }).click();
    await admin.getByText('Invite sent.').waitFor();
    const pending = admin.getByRole('region', { name: 'Pending invites' });
    await pending.getByText('nina@orvane.test').waitFor();
    expect(await pending.getByText(/^Hr Manager · Expires /).count()).toBe(1);
    expect(await admin.getByLabel('Email address').inputValue()).toBe('');

    const invited = await stack.newPage();
    await stack.signIn(invited, 'nina@orvane.test');
    expect((await accountOf(stack, invited)).role).toBe('HR_MANAGER');

    await openUsersRoles();
    expect(await row('nina@orvane.test').getByRole('combobox').inputValue()).toBe('HR_MANAGER');
    expect(await admin.getByRole('region', { name: 'Pending invites' }).count()).toBe(0);
  });

  it('revokes an invite only once confirmed', async () => {
    await openUsersRoles();
    await admin.getByLabel('Email address').fill('omar@orvane.test');
    await admin.getByRole('button', { name: 'Send Invite' }).click();
    const revoke = admin.getByRole('button', { name: 'Revoke invite to omar@orvane.test' });
    await revoke.click();
    const question = admin.getByRole('alertdialog', {
      name: 'Revoke this invite? The link will stop working.',
    });
    await question.getByRole('button', { name: 'Cancel' }).click();
    await openUsersRoles();
    await revoke.click();
    await question.getByRole('button', { name: 'Revoke' }).click();
    await revoke.waitFor({ state: 'detached' });
    await openUsersRoles();
    expect(await revoke.count()).toBe(0);
  });

  it('changes a member’s role', async () => {
    await openUsersRoles();
    const saved = admin.waitForResponse(
      (response) => response.request().method() === 'PATCH' && response.ok(),
    );
    await admin.getByRole('combobox', { name: 'Role of Leo Martins' }).selectOption('SALES_REP');
    await saved;
    await openUsersRoles();
    expect(await admin.getByRole('combobox', { name: 'Role of Leo Martins' }).inputValue()).toBe(
      'SALES_REP',
    );
    // A Super Admin's row offers neither a role choice nor a removal.
    const superAdmin = row('Avery Stone');
    await superAdmin.getByText('Super Admin', { exact: true }).waitFor();
    expect(await superAdmin.getByRole('combobox').count()).toBe(0);
    expect(await superAdmin.getByRole('button').count()).toBe(0);
  });

  it('schedules a removal from tomorrow at the earliest, and cancels it', async () => {
    await openUsersRoles();
    await admin.getByRole('button', { name: 'Remove Mina Park from company' }).click();
    const panel = admin.getByRole('region', { name: 'Remove Mina Park from your company?' });
    await panel.getByRole('button', { name: 'Remove Now' }).waitFor();
    const date = panel.getByLabel('Removal date');
    const earliest = new Date(Date.now() + 86_400_000).toISOString().slice(0, 10);
    expect(await date.getAttribute('min')).toBe(earliest);
    await date.focus();
    expect(await panel.getByRole('button', { name: 'Schedule Removal' }).isDisabled()).toBe(true);
    await date.fill(earliest);
    const sent = admin.waitForRequest((request) => request.url().endsWith('/remove'));
    await panel.getByRole('button', { name: 'Schedule Removal' }).click();
    expect((await sent).postDataJSON()).toEqual({ scheduledFor: `${earliest}T00:00:00.000Z` });
    await panel.waitFor({ state: 'detached' });

    const mina = row('Mina Park');
    await mina.getByRole('button', { name: 'Cancel' }).click();
    await mina.getByRole('button', { name: 'Remove Mina Park from company' }).waitFor();
    await openUsersRoles();
    await row('Mina Park').getByRole('button', { name: 'Remove Mina Park from company' }).waitFor();
  });

  it('removes a member at once, whose open browser is signed out at its next request', async () => {
    const member = await stack.newPage();
    await stack.signIn(member, DEMO.user);

    await openUsersRoles();
    await admin.getByRole('button', { name: 'Remove Priya Shah from company' }).click();
    await admin.getByRole('button', { name: 'Remove Now' }).click();
    await row('Priya Shah').waitFor({ state: 'detached' });
    // Her live connection is closed by the service at once.
    await member.getByText('Offline — reconnecting…').waitFor();

    await member.getByRole('navigation').getByRole('button', { name: 'Library' }).click();
    // Where the page ends up, not one navigation: each refused request of the new page may
    // start the load of the sign-in page, a later one aborting the earlier.
    await expect.poll(() => member.url(), { timeout: 15_000 }).toMatch(/\/login$/);
  });

  it('leaves no pending change after ticking and unticking a module', async () => {
    await openUsersRoles();
    const box = admin.getByRole('checkbox', { name: 'On the Job Training can use Chat' });
    const save = admin.getByRole('button', { name: 'Save access' });
    await box.check();
    await admin.getByText('1 unsaved change', { exact: true }).waitFor();
    expect(await save.isDisabled()).toBe(false);
    await box.uncheck();
    await admin.getByText('1 unsaved change', { exact: true }).waitFor({ state: 'detached' });
    expect(await save.isDisabled()).toBe(true);
    expect(await admin.getByRole('button', { name: 'Discard' }).isDisabled()).toBe(true);
  });

  it('takes Chat away from a role, whose members get the plan page on reload', async () => {
    const member = await stack.newPage();
    await stack.signIn(member, 'mina@orvane.test');

    await openUsersRoles();
    await admin.getByRole('checkbox', { name: 'User can use Chat' }).uncheck();
    await admin.getByRole('button', { name: 'Save access' }).click();
    await admin.getByText('Access saved.').waitFor();
    expect((await accountOf(stack, member)).modules).not.toContain('TEAM_CHAT');

    await member.reload();
    await member.getByRole('heading', { name: "Team Chat isn't part of your plan" }).waitFor();
  });

  it('lays out module access and the team for the compact panel', async () => {
    const narrow = await (
      await stack.browser.newContext({ viewport: { width: 424, height: 640 } })
    ).newPage();
    try {
      await stack.signIn(narrow, DEMO.companyAdmin);
      await narrow.goto(`${stack.web}/users-roles`);
      const matrix = narrow.locator('.admin-access');
      await matrix.getByRole('checkbox').first().waitFor();
      const x = async (locator: Locator) => {
        const box = await locator.boundingBox();
        if (box === null) throw new Error('not shown');
        return box.x + box.width / 2;
      };
      // Each column's "all modules" box sits over the boxes of its column.
      const head = matrix.locator('thead input[type="checkbox"]');
      const firstRow = matrix
        .locator('tbody tr')
        .filter({ has: narrow.locator('td') })
        .first();
      const boxes = firstRow.locator('input[type="checkbox"]');
      for (let column = 0; column < (await head.count()); column++)
        expect(Math.abs((await x(head.nth(column))) - (await x(boxes.nth(column))))).toBeLessThan(
          2,
        );
      // Scrolled to its end, the last column shows whole and the module names stay.
      const scroller = narrow.locator('.admin-access-card .admin-table-scroll');
      await scroller.evaluate((element) => (element.scrollLeft = element.scrollWidth));
      const view = await scroller.boundingBox();
      const last = await matrix.locator('thead th').last().boundingBox();
      const module = await matrix.locator('tbody th.admin-access-module').first().boundingBox();
      if (view === null || last === null || module === null) throw new Error('not shown');
      expect(last.x + last.width).toBeLessThanOrEqual(view.x + view.width + 1);
      expect(Math.abs(module.x - view.x)).toBeLessThan(1);

      // The team's names stay too, and a removal panel keeps its date field in view.
      const team = narrow.locator('.admin-table-scroll').first();
      await team.evaluate((element) => (element.scrollLeft = element.scrollWidth));
      const teamView = await team.boundingBox();
      const name = await narrow
        .getByRole('cell', { name: 'Leo Martins', exact: true })
        .boundingBox();
      if (teamView === null || name === null) throw new Error('not shown');
      expect(Math.abs(name.x - teamView.x)).toBeLessThan(1);
      await narrow.getByRole('button', { name: 'Remove Leo Martins from company' }).click();
      const date = await narrow.getByLabel('Removal date').boundingBox();
      if (date === null) throw new Error('not shown');
      expect(date.x).toBeGreaterThanOrEqual(teamView.x);
      expect(date.x + date.width).toBeLessThanOrEqual(teamView.x + teamView.width + 1);
    } finally {
      await narrow.context().close();
    }
  });
});
