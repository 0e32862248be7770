import { setTimeout as sleep } from 'node:timers/promises';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import { NotificationService } from '../../tests/e2e/desktop/harness/notificationService';
import { createGroup, postMessage, signIn } from '../../tests/e2e/harness/people';
import { waitFor } from '../../tests/e2e/harness/processes';
import { OnlineDesktop, PANEL_PAGE } from '../../tests/e2e/shell-online/harness/onlineShell';
import { formatQuartiles, quartiles } from '../harness/quartiles';

// The first messages pay for warming caches and connections up; they are not counted.
const WARM_UP = 3;
const ROUNDS = 40;
// Nothing is polled while a message travels: the bench's own work would compete with the
// client for the machine's cores.
const SETTLE_MS = 500;
const GAP_MS = 300;

/** One message's times, epoch milliseconds. */
interface PageTimes {
  /** When the service accepted it: the message's own creation time. */
  accepted: number;
  arrived: number;
  constructed: number;
}

/**
 * Stamps, in the panel's page, each message's live frame as the page's own connection reads
 * it, and each Notification as the page constructs it. Every notification is closed once
 * shown, so the notification service never fills up and starts refusing.
 */
const PAGE_PROBE = `
  const now = () => performance.timeOrigin + performance.now();
  window.__frames = [];
  window.__constructed = {};
  window.__refused = [];
  // The first read of a frame's data is the live connection's own handler; parsing waits.
  const data = Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data');
  Object.defineProperty(MessageEvent.prototype, 'data', {
    configurable: true,
    get() {
      const at = now();
      const value = data.get.call(this);
      if (!this.__stamped) { this.__stamped = true; window.__frames.push([at, value]); }
      return value;
    },
  });
  const ShellNotification = window.Notification;
  window.Notification = class extends ShellNotification {
    constructor(title, options) {
      const at = now();
      super(title, options);
      window.__constructed[options?.body] = at;
      this.addEventListener('show', () => this.close());
      this.addEventListener('error', () => window.__refused.push(options?.body));
    }
  };`;

function pageTimes(body: string): string {
  return `
    const body = ${JSON.stringify(body)};
    if (window.__refused.includes(body)) return 'refused';
    for (const [arrived, value] of window.__frames) {
      let event;
      try {
        event = JSON.parse(value);
      } catch {
        continue;
      }
      if (event.type !== 'message' || event.data.body !== body) continue;
      const constructed = window.__constructed[body];
      return constructed ? { accepted: Date.parse(event.data.createdAt), arrived, constructed } : null;
    }
    return null;`;
}

/**
 * Sends messages to a group while the panel is hidden and times, for each, its live event
 * reaching the page and its notification on the bus, both from the service accepting it; the
 * page's Notification call splits the notification's path into the page's part and the
 * shell's.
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
    await page(PAGE_PROBE);

    const live: number[] = [];
    const constructed: number[] = [];
    const bus: number[] = [];
    for (let round = 0; round < WARM_UP + ROUNDS; round++) {
      const body = `latency ${round}`;
      await postMessage(desktop.service, admin, group, body);
      await sleep(SETTLE_MS);
      const times = await waitFor(`the page's times for ${body}`, async () => {
        const found = await page<PageTimes | 'refused' | null>(pageTimes(body));
        if (found === 'refused') throw new Error(`the notification service refused ${body}`);
        return found ?? undefined;
      });
      const raised = await waitFor(`the notification of ${body}`, () =>
        notifications.raised().find((n) => n.body === body),
      );
      if (round >= WARM_UP) {
        live.push(times.arrived - times.accepted);
        constructed.push(times.constructed - times.accepted);
        bus.push(raised.time - times.accepted);
      }
      await sleep(GAP_MS);
    }
    const liveTimes = quartiles(live);
    const busTimes = quartiles(bus);
    const overhead = quartiles(bus.map((time, i) => time - live[i]!));
    console.log(
      `messages: ${ROUNDS} after ${WARM_UP} for warm-up; median (p25–p75), from the service accepting each`,
    );
    console.log(`live event reaching the page:     ${formatQuartiles(liveTimes, ' ms')}`);
    console.log(
      `Notification constructed there:   ${formatQuartiles(quartiles(constructed), ' ms')}`,
    );
    console.log(`notification on the bus:          ${formatQuartiles(busTimes, ' ms')}`);
    console.log(`notification after the live event: ${formatQuartiles(overhead, ' ms')}`);
    console.log(
      `ratio notification / live event: ${(busTimes.median / liveTimes.median).toFixed(2)} (goal ≤ 1.2)`,
    );
  } finally {
    await shell.stop();
    await notifications.stop();
    await desktop.dispose();
  }
}
