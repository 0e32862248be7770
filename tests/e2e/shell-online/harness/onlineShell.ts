import { rmSync } from 'node:fs';
import { mailCount, waitForCode } from '../../browser/harness/outbox';
import { DesktopSession } from '../../desktop/harness/session';
import { ShellDriver } from '../../desktop/harness/webdriver';
import { windowPid } from '../../desktop/harness/x11';
import { DEMO } from '../../browser/harness/stack';
import {
  createGroup,
  markToursSeen,
  signIn as signInByCode,
  type Person,
} from '../../harness/people';
import { waitFor } from '../../harness/processes';
import { Service, type ServiceEndpoint } from '../../harness/service';

// The shell's pages are built to call the service here. These tests run in a network
// namespace of their own (scripts/test-e2e-online), where the port is free and private.
const SERVICE_PORT = 3001;
const BUBBLE = 'Orvane Chat Bubble';
// The panel's page, wherever it is (the bubble and the monitor have pages of their own).
export const PANEL_PAGE = /^app:\/\/localhost\/(?!bubble\.html|monitor\.html)/;

/** orvane-devserver on the pages' own port with a fresh demo company, and a private desktop. */
export class OnlineDesktop {
  private constructor(
    readonly service: ServiceEndpoint,
    readonly session: DesktopSession,
    private readonly ownService?: Service,
  ) {}

  static async start(): Promise<OnlineDesktop> {
    const service = new Service({ port: SERVICE_PORT, allowOrigins: ['app://localhost'] });
    try {
      await service.start();
      return new OnlineDesktop(service, await DesktopSession.start(), service);
    } catch (failure) {
      await service.dispose();
      throw failure;
    }
  }

  /** A private desktop for a service that runs already (and keeps running afterwards). */
  static async attach(service: ServiceEndpoint): Promise<OnlineDesktop> {
    return new OnlineDesktop(service, await DesktopSession.start());
  }

  environment(): NodeJS.ProcessEnv {
    return this.session.environment();
  }

  /** Starts the real shell, signed out, with no saved state; `env` adds settings. */
  async startShell(env: NodeJS.ProcessEnv = {}): Promise<OnlineShell> {
    const driver = await ShellDriver.start(this.session, env);
    try {
      const pid = await waitFor('the bubble window', () => windowPid(this.environment(), BUBBLE));
      return new OnlineShell(this, driver, pid);
    } catch (failure) {
      await driver.stop();
      throw failure;
    }
  }

  /**
   * Where a test of the signed-in shell begins: the company admin makes `groups` with the
   * demo user in them, then the demo user signs in to a fresh shell. The groups come first,
   * so the page's first conversation list already names them.
   */
  async startSignedIn(groups: string[]): Promise<SignedIn> {
    const { admin, groupIds } = await this.makeGroups(groups);
    const shell = await this.startShell();
    try {
      await shell.signIn(DEMO.user);
    } catch (failure) {
      await shell.stop();
      throw failure;
    }
    return { shell, admin, groupIds };
  }

  /** The company admin makes `groups` with the demo user in them, signed in over the API. */
  async makeGroups(groups: string[]): Promise<GroupsMade> {
    const [admin, user] = await Promise.all(
      [DEMO.companyAdmin, DEMO.user].map((email) => signInByCode(this.service, email)),
    );
    const groupIds: string[] = [];
    for (const name of groups)
      groupIds.push(await createGroup(this.service, admin!, name, [user!]));
    return { admin: admin!, user: user!, groupIds };
  }

  async dispose(): Promise<void> {
    await this.session.dispose();
    await this.ownService?.dispose();
  }
}

/** The company admin and the demo user as the API knows them, and the ids of the groups made. */
export interface GroupsMade {
  admin: Person;
  user: Person;
  groupIds: string[];
}

/** The demo user's shell signed in, the company admin, and the ids of the groups made. */
export interface SignedIn {
  shell: OnlineShell;
  admin: Person;
  groupIds: string[];
}

/** One run of the real shell, talking to the desktop's service. */
export class OnlineShell {
  constructor(
    readonly desktop: OnlineDesktop,
    readonly driver: ShellDriver,
    readonly pid: number,
  ) {}

  /**
   * Signs in through the panel's own sign-in page. The tours are recorded as seen in the
   * account first unless `tours` is 'unseen': a tour would cover the page under test.
   */
  async signIn(email: string, tours: 'seen' | 'unseen' = 'seen'): Promise<void> {
    const { service } = this.desktop;
    if (tours === 'seen') await markToursSeen(service, (await signInByCode(service, email)).token);
    await this.driver.switchToPage(/^app:\/\/localhost\/login$/);
    const before = mailCount(service.outbox);
    await this.driver.type('.login-field input[type="email"]', email);
    await this.driver.click('.login-submit');
    await this.driver.type('.login-code', await waitForCode(service.outbox, email, before));
    await this.driver.click('.login-submit');
    await waitFor('the chat page', async () =>
      (await this.driver.execute<boolean>(`return document.querySelector('.chat-page') !== null;`))
        ? true
        : undefined,
    );
  }

  /** Opens the conversation named `name` in the panel, once its row is in the list. */
  async openConversation(name: string): Promise<void> {
    await waitFor('the conversation to open', () =>
      this.driver
        .execute<boolean>(
          `const row = [...document.querySelectorAll('.chat-row-name')].find(
             (e) => e.textContent === arguments[0]);
           row?.click();
           return Boolean(row);`,
          [name],
        )
        .then((clicked) => clicked || undefined),
    );
  }

  /** The message of the open dialog titled `title`, once it is open. */
  dialogMessage(title: string): Promise<string> {
    return waitFor(`the dialog "${title}"`, () =>
      this.driver
        .execute<string | null>(
          `const card = [...document.querySelectorAll('.dialog-card')].find(
             (c) => c.querySelector('.dialog-title')?.textContent === arguments[0]);
           return card ? card.querySelector('.dialog-message')?.textContent ?? '' : null;`,
          [title],
        )
        .then((text) => text ?? undefined),
    );
  }

  /** Ends the shell and forgets what it saved, so the next run starts afresh. */
  async stop(): Promise<void> {
    await this.driver.stop();
    rmSync(this.desktop.session.configDir, { recursive: true, force: true });
  }
}
