import { rmSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import type { Page, Request } from 'playwright-core';
import { launchBrowser } from '../../tests/e2e/browser/harness/browser.mjs';
import { buildPages, servePages } from '../../tests/e2e/browser/harness/pages';
import { freePort } from '../../tests/e2e/browser/harness/ports';
import { signInThroughPage } from '../../tests/e2e/browser/harness/signIn';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import { createGroup, postMessage, signIn, type Person } from '../../tests/e2e/harness/people';
import { Service, type ServiceEndpoint } from '../../tests/e2e/harness/service';

const MESSAGES = 20;
// Longer than any refresh delay of the page, so each message is counted on its own.
const GAP_MS = 1000;
const LIST = /\/api\/chat\/channels(\?archived=true)?$/;

/** Counts the page's conversation-list requests while `work` runs and the page settles. */
async function countListRequests(page: Page, work: () => Promise<void>): Promise<number> {
  let count = 0;
  const seen = (request: Request) => {
    const { pathname, search } = new URL(request.url());
    if (request.method() === 'GET' && LIST.test(pathname + search)) count++;
  };
  page.on('request', seen);
  try {
    await work();
    await sleep(GAP_MS);
  } finally {
    page.off('request', seen);
  }
  return count;
}

/** Waits for the message in the thread or as a row's preview ("Author: body"). */
async function shown(page: Page, body: string): Promise<void> {
  await page
    .getByText(new RegExp(`(^|: )${body}$`))
    .first()
    .waitFor({ state: 'attached', timeout: 15_000 });
}

async function sendOneByOne(
  service: ServiceEndpoint,
  author: Person,
  channelId: string,
  page: Page,
  label: string,
): Promise<void> {
  for (let i = 0; i < MESSAGES; i++) {
    const body = `${label} ${i}`;
    await postMessage(service, author, channelId, body);
    await shown(page, body);
    await sleep(GAP_MS);
  }
}

/**
 * Conversation-list requests the signed-in chat page makes per message someone else sends,
 * with the message's conversation in the background and open.
 */
export async function runListRequests(): Promise<void> {
  const servicePort = await freePort();
  const webPort = await freePort();
  const web = `http://localhost:${webPort}`;
  const pagesDir = await buildPages(`http://localhost:${servicePort}`);
  const service = new Service({ port: servicePort, allowOrigins: [web] });
  const pages = await servePages(pagesDir, webPort);
  await service.start();
  const browser = await launchBrowser();
  try {
    const page = await (await browser.newContext()).newPage();
    await signInThroughPage(page, service, web, DEMO.user);
    const user = await signIn(service, DEMO.user);
    const admin = await signIn(service, DEMO.companyAdmin);
    const background = await createGroup(service, admin, 'Background', [user]);
    const open = await createGroup(service, admin, 'Open', [user]);
    const list = page.getByRole('complementary', { name: 'Conversations' });
    await list.getByRole('button', { name: /^Open/ }).click();
    await page.getByRole('heading', { name: 'Open' }).waitFor();
    await sleep(GAP_MS);

    const inBackground = await countListRequests(page, () =>
      sendOneByOne(service, admin, background, page, 'background'),
    );
    const inOpen = await countListRequests(page, () =>
      sendOneByOne(service, admin, open, page, 'open'),
    );
    const burst = await countListRequests(page, async () => {
      // Back to back, without waiting for the page.
      for (let i = 0; i < MESSAGES; i++)
        await postMessage(service, admin, background, `burst ${i}`);
      await shown(page, `burst ${MESSAGES - 1}`);
    });
    const per = (count: number) => (count / MESSAGES).toFixed(2);
    console.log(`GET /api/chat/channels per incoming message (${MESSAGES} messages each)`);
    console.log(
      `  one at a time, conversation in the background: ${per(inBackground)} (${inBackground})`,
    );
    console.log(`  one at a time, conversation open:              ${per(inOpen)} (${inOpen})`);
    console.log(`  back to back, conversation in the background: ${per(burst)} (${burst})`);
  } finally {
    await browser.close();
    await pages.close();
    await service.dispose();
    rmSync(pagesDir, { recursive: true, force: true });
  }
}
