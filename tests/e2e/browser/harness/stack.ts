import type { Browser, Page } from 'playwright-core';
import type { PreviewServer } from 'vite';
import { inject } from 'vitest';
import { launchBrowser } from './browser.mjs';
import { servePages } from './pages';
import { freePort } from './ports';
import { signInThroughPage } from './signIn';
import { Service } from '../../harness/service';

/** The service, the built pages on their own port, and Chromium: one per test file. */
export interface Stack {
  service: Service;
  web: string;
  browser: Browser;
  /** A page in a fresh browser context (its own storage). */
  newPage: () => Promise<Page>;
  /**
   * Signs in through the page. The tours are recorded as seen first unless `tours` is
   * 'unseen': the demo people have seen none, and a tour would cover the screen under test.
   */
  signIn: (page: Page, email: string, tours?: 'seen' | 'unseen') => Promise<void>;
  close: () => Promise<void>;
}

export async function startStack(): Promise<Stack> {
  const webPort = await freePort();
  const web = `http://localhost:${webPort}`;
  const service = new Service({ port: inject('servicePort'), allowOrigins: [web] });
  let pages: PreviewServer | undefined;
  let browser: Browser | undefined;
  try {
    await service.start();
    pages = await servePages(inject('pagesDir'), webPort);
    browser = await launchBrowser();
  } catch (failure) {
    await pages?.close();
    await service.dispose();
    throw failure;
  }
  const openBrowser = browser;
  const openPages = pages;

  const newPage = async () => (await openBrowser.newContext()).newPage();

  const signIn = (page: Page, email: string, tours: 'seen' | 'unseen' = 'seen') =>
    signInThroughPage(page, service, web, email, tours);

  return {
    service,
    web,
    browser: openBrowser,
    newPage,
    signIn,
    close: async () => {
      await openBrowser.close();
      await openPages.close();
      await service.dispose();
    },
  };
}

/** The demo company's people, as seeded by `--seed demo`. */
export const DEMO = {
  superAdmin: 'avery@orvane.test',
  companyAdmin: 'jordan@orvane.test',
  user: 'priya@orvane.test',
  withoutChat: 'theo@orvane.test',
} as const;
