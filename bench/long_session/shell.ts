import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { waitFor } from '../../tests/e2e/harness/processes';
import type { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import type { ShellDriver } from '../../tests/e2e/desktop/harness/webdriver';
import { mappedWindows } from '../../tests/e2e/desktop/harness/x11';

const run = promisify(execFile);
const PANEL_TITLE = 'Orvane Chat';
// The panel's page, wherever it is (the bubble and the monitor have pages of their own).
const PANEL_PAGE = /^app:\/\/localhost\/(?!bubble\.html|monitor\.html)/;
const TOKEN_KEY = 'orvane_token';

/** The running orvane-chat as a person uses it: the tray, the panel and its page. */
export class ShellUser {
  constructor(
    private readonly session: DesktopSession,
    private readonly driver: ShellDriver,
    readonly pid: number,
  ) {}

  /** A left click on the tray item, the way a tray host sends it. */
  private async clickTray(): Promise<void> {
    await run(
      'gdbus',
      [
        'call',
        '--session',
        '--dest',
        `org.kde.StatusNotifierItem-${this.pid}-1`,
        '--object-path',
        '/StatusNotifierItem',
        '--method',
        'org.kde.StatusNotifierItem.Activate',
        '0',
        '0',
      ],
      { env: this.session.environment(), timeout: 10_000 },
    );
  }

  private async panelShown(): Promise<boolean> {
    return (await mappedWindows(this.session.environment(), this.pid)).some(
      (window) => window.title === PANEL_TITLE,
    );
  }

  /** Shows or hides the panel through the tray and waits until it has. */
  async setPanelShown(shown: boolean): Promise<void> {
    await waitFor('the tray item', async () => {
      await run(
        'gdbus',
        [
          'introspect',
          '--session',
          '--dest',
          `org.kde.StatusNotifierItem-${this.pid}-1`,
          '--object-path',
          '/StatusNotifierItem',
        ],
        {
          env: this.session.environment(),
          timeout: 10_000,
        },
      );
      return true;
    });
    if ((await this.panelShown()) !== shown) await this.clickTray();
    await waitFor(`the panel ${shown ? 'shown' : 'hidden'}`, async () =>
      (await this.panelShown()) === shown ? true : undefined,
    );
  }

  /** Puts the session token where the page keeps it and reloads into the chat. */
  async signIn(token: string): Promise<void> {
    await this.driver.switchToPage(PANEL_PAGE);
    await this.driver.execute(
      `localStorage.setItem(arguments[0], arguments[1]); location.assign('/');`,
      [TOKEN_KEY, token],
    );
    await waitFor('the chat page', async () =>
      (await this.driver.execute<boolean>(`return document.querySelector('.chat-page') !== null;`))
        ? true
        : undefined,
    );
  }

  /** Opens the conversation named `name` from the list, scrolling the list to find it. */
  async openConversation(name: string): Promise<void> {
    const outcome = await this.driver.executeAsync<string>(
      `const [name, done] = arguments;
       const frame = () => new Promise((next) => requestAnimationFrame(() => next()));
       (async () => {
         const list = document.querySelector('.chat-rows');
         if (!list) return 'no list';
         for (let top = 0; top <= list.scrollHeight; top += Math.max(list.clientHeight / 2, 58)) {
           list.scrollTop = top;
           await frame();
           const row = [...document.querySelectorAll('.chat-row')].find(
             (button) => button.querySelector('.chat-row-name')?.textContent === name,
           );
           if (row) {
             row.click();
             return 'opened';
           }
         }
         return 'not found';
       })().then(done, (error) => done(String(error)));`,
      [name],
    );
    if (outcome !== 'opened') throw new Error(`opening ${name}: ${outcome}`);
  }

  /** What the panel page holds: elements, and the thread's rows. */
  async pageCounts(): Promise<{ elements: number; messageRows: number }> {
    return this.driver.execute(
      `return {
         elements: document.getElementsByTagName('*').length,
         messageRows: document.querySelectorAll('.chat-message').length,
       };`,
    );
  }
}
