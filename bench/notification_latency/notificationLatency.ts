import { setTimeout as sleep } from 'node:timers/promises';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import { NotificationService } from '../../tests/e2e/desktop/harness/notificationService';
import { createGroup, postMessage, signIn } from '../../tests/e2e/harness/people';
import { waitFor } from '../../tests/e2e/harness/processes';
import { OnlineDesktop, PANEL_PAGE } from '../../tests/e2e/shell-online/harness/onlineShell';

const ROUNDS = 30;
const GAP_MS = 700;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

/**
 * Sends ROUNDS messages to a group while the panel is hidden and times, for each, its
 * notification on the bus and its live event in the page (a probe socket beside the page's
 * own, stamping arrivals), both from the moment the message was sent.
 */
export async function runNotificationLatency(): Promise<void> {
  const desktop = await OnlineDesktop.start();
  const notifications = await NotificationService.listen(desktop.session);
  const shell = await desktop.startShell().catch(async (failure: unknown) => {
    await desktop.dispose();
    throw failure;
  });
  try {
    await notifications.startDaemon();
    await shell.signIn(DEMO.user);
    const user = await signIn(desktop.service, DEMO.user);
    const admin = await signIn(desktop.service, DEMO.companyAdmin);
    const group = await createGroup(desktop.service, admin, 'Latency', [user]);
    const page = <T>(script: string) => shell.driver.execute<T>(script);
    await shell.driver.switchToPage(PANEL_PAGE);
    await waitFor('the group in the list', async () =>
      (await page<boolean>(
        `return [...document.querySelectorAll('.chat-row-name')].some((n) => n.textContent === 'Latency');`,
      ))
        ? true
        : undefined,
    );
    await page('window.__orvane.invoke("hide_panel");');
    await page(
      `window.__arrivals = {};
       const token = localStorage.getItem('orvane_token');
       const probe = new WebSocket('${desktop.service.url.replace('http', 'ws')}/ws/chat?token=' + encodeURIComponent(token));
       probe.onmessage = (frame) => {
         const event = JSON.parse(frame.data);
         if (event.type === 'message') window.__arrivals[event.data.body] = performance.timeOrigin + performance.now();
       };
       window.__probe = probe;`,
    );
    await waitFor('the probe connected', async () =>
      (await page<number>('return window.__probe.readyState;')) === 1 ? true : undefined,
    );

    const bus: number[] = [];
    const live: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      const body = `latency ${round}`;
      const sent = Date.now();
      await postMessage(desktop.service, admin, group, body);
      const raised = await waitFor(`the notification of ${body}`, () =>
        notifications.raised().find((n) => n.body === body),
      );
      const arrived = await waitFor(`the live event of ${body}`, () =>
        page<number | null>(`return window.__arrivals[${JSON.stringify(body)}] ?? null;`).then(
          (time) => time ?? undefined,
        ),
      );
      bus.push(raised.time - sent);
      live.push(arrived - sent);
      await sleep(GAP_MS);
    }
    const busMedian = median(bus);
    const liveMedian = median(live);
    console.log(`messages: ${ROUNDS}`);
    console.log(`live event in the page, median: ${liveMedian.toFixed(1)} ms`);
    console.log(`notification on the bus, median: ${busMedian.toFixed(1)} ms`);
    console.log(
      `ratio notification / live event: ${(busMedian / liveMedian).toFixed(2)} (goal ≤ 1.2)`,
    );
  } finally {
    await shell.stop();
    await notifications.stop();
    await desktop.dispose();
  }
}
