import type { Page } from 'playwright-core';
import { markToursSeen } from '../../harness/people';
import type { ServiceEndpoint } from '../../harness/service';
import { mailCount, waitForCode } from './outbox';

/**
 * Signs in through the page at `web`. The tours are recorded as seen first unless `tours` is
 * 'unseen'.
 */
export async function signInThroughPage(
  page: Page,
  service: ServiceEndpoint,
  web: string,
  email: string,
  tours: 'seen' | 'unseen' = 'seen',
): Promise<void> {
  const verify = `${service.url}/auth/otp/verify`;
  if (tours === 'seen') {
    // The service's own reply goes through once the new session has seen every tour.
    await page.route(verify, async (route) => {
      const response = await route.fetch();
      const { token } = (await response.json()) as { token: string };
      await markToursSeen(service, token);
      await route.fulfill({ response });
    });
  }
  const before = mailCount(service.outbox);
  await page.goto(`${web}/login`);
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Send code' }).click();
  const code = await waitForCode(service.outbox, email, before);
  await page.getByLabel('Sign-in code').fill(code);
  await page.getByRole('button', { name: 'Sign in' }).click();
  await page.waitForURL(`${web}/`);
  if (tours === 'seen') await page.unroute(verify);
}
