import type { Locator, Page } from 'playwright-core';

/** What a person does on the chat page, in the words of the page. */
export function chat(page: Page) {
  const list = page.getByRole('complementary', { name: 'Conversations' });
  const thread = page.getByRole('region', { name: 'Conversation' });
  const bottomBar = page.getByRole('navigation', { name: 'Bottom bar' });

  const messageRow = (text: string): Locator => thread.locator('.chat-message', { hasText: text });

  return {
    list,
    thread,
    bottomBar,
    messageRow,
    row: (name: string) => list.getByRole('button', { name: new RegExp(`^${name}`) }),
    messages: () => thread.locator('.chat-message'),

    /** The unread total on the Chat button of the bottom bar; 0 when it shows none. */
    async unreadTotal(): Promise<number> {
      const badge = bottomBar.getByLabel(/unread$/);
      if ((await badge.count()) === 0) return 0;
      return Number.parseInt((await badge.getAttribute('aria-label')) ?? '0', 10);
    },

    /** Waits for the bottom bar's badge to show `count` (none for 0). */
    async waitForUnread(count: number) {
      const badge = bottomBar.getByLabel(/unread$/);
      if (count === 0) await badge.waitFor({ state: 'detached', timeout: 15_000 });
      else
        await bottomBar.getByLabel(`${count} unread`, { exact: true }).waitFor({ timeout: 15_000 });
    },

    async openDrawer() {
      if (!(await list.evaluate((element) => element.classList.contains('open')))) {
        // The thread header and the no-conversation placeholder both offer this button.
        await page.getByRole('button', { name: 'Conversations', exact: true }).click();
      }
    },

    async select(name: string) {
      await this.openDrawer();
      await this.row(name).click();
    },

    async startDirect(person: string) {
      await list.getByRole('button', { name: 'New' }).click();
      const dialog = page.getByRole('dialog', { name: 'New conversation' });
      await dialog.getByRole('radio', { name: new RegExp(person) }).check();
      await dialog.getByRole('button', { name: 'Start Conversation' }).click();
      await dialog.waitFor({ state: 'detached' });
    },

    async startGroup(name: string, people: string[]) {
      await this.openDrawer();
      await list.getByRole('button', { name: 'New' }).click();
      const dialog = page.getByRole('dialog', { name: 'New conversation' });
      await dialog.getByRole('button', { name: 'Group Channel' }).click();
      await dialog.getByPlaceholder('e.g. Marketing Team').fill(name);
      for (const person of people) {
        await dialog.getByRole('checkbox', { name: new RegExp(person) }).check();
      }
      await dialog.getByRole('button', { name: 'Start Conversation' }).click();
      await dialog.waitFor({ state: 'detached' });
    },

    async send(text: string) {
      await thread.getByPlaceholder('Type a message…').fill(text);
      await thread.getByPlaceholder('Type a message…').press('Enter');
      await messageRow(text).last().waitFor();
    },

    async confirm(title: string, button: string) {
      const dialog = page.getByRole('alertdialog', { name: title });
      await dialog.getByRole('button', { name: button }).click();
      await dialog.waitFor({ state: 'detached' });
    },

    async openGroupSettings(): Promise<Locator> {
      await thread.getByRole('button', { name: 'Group settings' }).click();
      const dialog = page.getByRole('dialog', { name: 'Group settings' });
      await dialog.waitFor();
      return dialog;
    },
  };
}
