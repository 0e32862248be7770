import type { Locator, Page, Request } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DEMO, startStack, type Stack } from '../browser/harness/stack';

const SOON = { timeout: 15_000 };

/** The titles of the cards in a column, top to bottom. */
async function cardTitles(column: Locator): Promise<string[]> {
  return column.locator('.scrum-card-title').allTextContents();
}

function column(page: Page, label: string): Locator {
  return page.getByRole('region', { name: label, exact: true });
}

/** Opens the page and waits for its board to stand: cards, rows or an add field. */
async function openScrum(stack: Stack, page: Page) {
  await page.goto(`${stack.web}/scrum`);
  await page.getByRole('heading', { name: 'Scrum Board' }).waitFor(SOON);
  await page.getByRole('button', { name: 'Add task' }).first().waitFor(SOON);
}

describe('the scrum board page against the service', () => {
  let stack: Stack;
  let page: Page;
  beforeAll(async () => {
    stack = await startStack();
    page = await stack.newPage();
    await stack.signIn(page, DEMO.user);
  });
  afterAll(() => stack?.close());

  it('opens the seeded board on its active sprint with the project tickets', async () => {
    await openScrum(stack, page);
    await page.getByText('Website relaunch').waitFor();
    await expect(page.locator('.scrum-project').textContent()).resolves.toContain(
      'Synced with WEB · Website',
    );
    await expect(page.getByRole('combobox', { name: 'Sprint' }).inputValue()).resolves.not.toBe(
      'backlog',
    );
    await page.getByRole('option', { name: 'Sprint 4 (active)' }).waitFor({ state: 'attached' });
    await page.getByTitle('Ticket in Projects').first().waitFor();
    const ticket = await page.getByTitle('Ticket in Projects').first().textContent();
    expect(ticket).toMatch(/^WEB-\d+$/);
  });

  it('keeps a dragged card in its new place after a reload', async () => {
    await openScrum(stack, page);
    const todo = column(page, 'To Do');
    await todo.locator('.scrum-card').first().waitFor();
    const inProgress = column(page, 'In Progress');
    const moved = (await cardTitles(todo))[0];
    const before = await cardTitles(inProgress);
    const card = todo.getByRole('button', { name: `Open task ${moved}` });
    const top = inProgress.locator('.scrum-card').first();
    await card.dragTo(top, { targetPosition: { x: 20, y: 2 } });
    await expect.poll(() => cardTitles(inProgress), SOON).toEqual([moved, ...before]);

    await openScrum(stack, page);
    await expect
      .poll(() => cardTitles(column(page, 'In Progress')), SOON)
      .toEqual([moved, ...before]);
    expect(await cardTitles(column(page, 'To Do'))).not.toContain(moved);
  });

  it('puts every card back and says so when the service refuses a move', async () => {
    await openScrum(stack, page);
    const todo = column(page, 'To Do');
    const done = column(page, 'Done');
    const todoBefore = await cardTitles(todo);
    const doneBefore = await cardTitles(done);
    await stack.service.stop();
    try {
      await todo
        .getByRole('button', { name: `Open task ${todoBefore[0]}` })
        .dragTo(done.locator('.scrum-card').first(), { targetPosition: { x: 20, y: 2 } });
      const alert = page.getByRole('dialog', { name: 'Couldn’t save the change' });
      await alert.waitFor(SOON);
      expect(await cardTitles(todo)).toEqual(todoBefore);
      expect(await cardTitles(done)).toEqual(doneBefore);
      await alert.getByRole('button', { name: 'OK' }).click();
    } finally {
      await stack.service.start();
    }
  });

  it('keeps the typed title when the service cannot add the task', async () => {
    await openScrum(stack, page);
    const todo = column(page, 'To Do');
    await todo.getByRole('button', { name: 'Add task' }).click();
    const field = todo.getByPlaceholder('Task name, then Enter');
    await field.fill('Draft the launch email');
    await stack.service.stop();
    try {
      await field.press('Enter');
      const alert = page.getByRole('dialog', { name: 'Couldn’t add the task' });
      await alert.waitFor(SOON);
      await alert.getByRole('button', { name: 'OK' }).click();
      expect(await field.inputValue()).toBe('Draft the launch email');
    } finally {
      await stack.service.start();
    }
  });

  it('opens on the backlog and says so when the sprints cannot be loaded', async () => {
    const sprints = '**/api/scrum/boards/*/sprints';
    await page.route(sprints, (route) =>
      route.request().method() === 'GET'
        ? route.fulfill({ status: 503, json: { error: 'Sprints are unavailable.' } })
        : route.continue(),
    );
    try {
      await page.goto(`${stack.web}/scrum`);
      await page.getByText('Couldn’t load the sprints. Sprints are unavailable.').waitFor(SOON);
      await page.getByRole('region', { name: 'Backlog' }).waitFor(SOON);
      await page.getByRole('button', { name: 'New task' }).click();
      const field = page.getByPlaceholder('Task name, then Enter');
      await field.fill('Check the invoice export');
      await field.press('Enter');
      await page.locator('.scrum-row', { hasText: 'Check the invoice export' }).waitFor(SOON);
    } finally {
      await page.unroute(sprints);
    }
  });

  it('in the compact panel, scrolls the row under a card held at its side, to drop it in Done', async () => {
    const narrow = await (
      await stack.browser.newContext({ viewport: { width: 424, height: 640 } })
    ).newPage();
    try {
      await stack.signIn(narrow, DEMO.user);
      await openScrum(stack, narrow);
      const todo = column(narrow, 'To Do');
      const done = column(narrow, 'Done');
      await todo.locator('.scrum-card').first().waitFor(SOON);
      const moved = (await cardTitles(todo))[0];
      const row = await narrow.locator('.scrum-columns').boundingBox();
      const card = await todo.getByRole('button', { name: `Open task ${moved}` }).boundingBox();
      if (row === null || card === null) throw new Error('the row or the card is not shown');
      expect(await done.boundingBox()).toSatisfy(
        (box: { x: number } | null) => box !== null && box.x >= row.x + row.width,
      );

      await narrow.mouse.move(card.x + 20, card.y + 10);
      await narrow.mouse.down();
      const edge = { x: row.x + row.width - 6, y: card.y + 10 };
      // Each small move at the side is one more dragover, as holding the card still gives.
      const doneVisible = async () => {
        const box = await done.boundingBox();
        return box !== null && box.x + 40 < row.x + row.width;
      };
      for (let moves = 0; moves < 400 && !(await doneVisible()); moves++)
        await narrow.mouse.move(edge.x - (moves % 2), edge.y);
      expect(await doneVisible()).toBe(true);
      const target = await done.locator('.scrum-column-head').boundingBox();
      if (target === null) throw new Error('the Done column has no heading');
      await narrow.mouse.move(target.x + 20, target.y + target.height + 20, { steps: 4 });
      await narrow.mouse.up();
      await expect.poll(() => cardTitles(done), SOON).toContain(moved);
    } finally {
      await narrow.context().close();
    }
  });

  it('sends a typed due date once, when the field is left, not for each digit', async () => {
    await openScrum(stack, page);
    const todo = column(page, 'To Do');
    await todo.locator('.scrum-card').first().click();
    const panel = page.getByRole('dialog', { name: /^Task: / });
    const sent: unknown[] = [];
    const record = (request: Request) => {
      if (request.method() === 'PATCH' && request.url().includes('/api/scrum/items/'))
        sent.push(request.postDataJSON());
    };
    page.on('request', record);
    try {
      const due = panel.getByLabel('Due date');
      await due.click();
      await due.press('Control+a');
      await page.keyboard.type('03152026');
      expect(await due.inputValue()).toBe('2026-03-15');
      // Leaving the field sends the date; a later change that must arrive shows that no
      // other date went before or after it.
      await panel.getByLabel('Description').click();
      await panel.getByLabel('Priority').selectOption('HIGH');
      await expect.poll(() => sent.length, SOON).toBe(2);
      expect(sent).toEqual([{ dueDate: '2026-03-15' }, { priority: 'HIGH' }]);
    } finally {
      page.off('request', record);
    }
  });

  it('completes the running sprint after asking, then creates and starts the next', async () => {
    await openScrum(stack, page);
    await page.getByRole('button', { name: 'Complete sprint' }).click();
    const question = page.getByRole('alertdialog', { name: 'Complete Sprint 4?' });
    await question.getByText(/unfinished tasks stay in this sprint; move them/).waitFor();
    await question.getByRole('button', { name: 'Complete sprint' }).click();
    await page.locator('.scrum-pill', { hasText: 'Completed' }).waitFor(SOON);

    await page.getByRole('button', { name: 'New sprint' }).click();
    const prompt = page.getByRole('alertdialog', { name: 'New sprint' });
    await prompt.getByRole('textbox').fill('Sprint 6');
    await prompt.getByRole('button', { name: 'Create' }).click();
    await page.locator('.scrum-pill', { hasText: 'Planned' }).waitFor(SOON);
    await page.getByRole('button', { name: 'Start sprint' }).click();
    await page.locator('.scrum-pill', { hasText: 'Active' }).waitFor(SOON);
    await page.getByRole('option', { name: 'Sprint 6 (active)' }).waitFor({ state: 'attached' });
  });

  it('connects a new board to a new project and shows the tickets', async () => {
    await openScrum(stack, page);
    await page
      .locator('.scrum-head-actions')
      .getByRole('button', { name: 'Board', exact: true })
      .click();
    await page.getByLabel('Board name').fill('Mobile');
    await page.getByRole('button', { name: 'Create board' }).click();
    await page.getByRole('region', { name: 'Backlog' }).waitFor(SOON);

    await page.getByRole('button', { name: 'New task' }).click();
    const field = page.getByPlaceholder('Task name, then Enter');
    await field.fill('Login screen');
    await field.press('Enter');
    await page.locator('.scrum-row', { hasText: 'Login screen' }).waitFor(SOON);
    await field.fill('Push alerts');
    await field.press('Enter');
    await page.locator('.scrum-row', { hasText: 'Push alerts' }).waitFor(SOON);

    await page.getByRole('button', { name: 'Connect to Projects' }).click();
    const dialog = page.getByRole('dialog', { name: 'Connect to Projects' });
    await dialog.getByLabel('A new project from this board').check();
    await dialog.getByRole('button', { name: 'Connect' }).click();
    await dialog.waitFor({ state: 'detached', ...SOON });
    await expect
      .poll(() => page.locator('.scrum-project').textContent(), SOON)
      .toContain('Synced with MOB · Mobile');
    await expect
      .poll(() => page.getByTitle('Ticket in Projects').allTextContents(), SOON)
      .toEqual(['MOB-1', 'MOB-2']);
  });
});
