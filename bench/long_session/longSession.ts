import { setTimeout as sleep } from 'node:timers/promises';
import { Service } from '../../tests/e2e/harness/service';
import { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { ShellDriver } from '../../tests/e2e/desktop/harness/webdriver';
import { waitFor } from '../../tests/e2e/harness/processes';
import {
  findBelow,
  MemoryReadings,
  totalKb,
  treeMemory,
  type TreeMemory,
  type TreePss,
} from './memory';
import { createGroup, postMessage, signIn, type Person } from '../../tests/e2e/harness/people';
import { ShellUser } from './shell';

// The pages are built to talk to this address; the bench runs in a network namespace of its
// own, so the port is free and nothing leaves the machine.
const SERVICE_PORT = 3001;
const CONVERSATIONS = 20;
const WARM_UP = 100;
const MESSAGES = Number(process.env.ORVANE_BENCH_MESSAGES ?? 10_000);
// Posting stops for a moment after each batch so the shell keeps up as it would with people.
const BATCH = 25;
const PAUSE_MS = 150;
const SETTLE_MS = 8_000;
const PRESSURE_MS = 15_000;
const RUN_LIMIT_MS = 10 * 60_000;

interface Figure extends TreeMemory {
  label: string;
  elements: number;
  messageRows: number;
}

const names = Array.from(
  { length: CONVERSATIONS },
  (_, i) => `Long session ${String(i + 1).padStart(2, '0')}`,
);

/** Posts `count` messages round-robin over the conversations, each by one of `authors`. */
async function post(
  service: Service,
  authors: Person[],
  channels: string[],
  first: number,
  count: number,
  deadline: number,
) {
  for (let n = first; n < first + count; n++) {
    if (Date.now() > deadline) throw new Error(`the run passed its time limit at message ${n}`);
    const author = authors[n % authors.length]!;
    await postMessage(
      service,
      author,
      channels[n % channels.length]!,
      `Message ${n + 1}: the long session goes on, line after line.`,
    );
    if ((n + 1) % BATCH === 0) await sleep(PAUSE_MS);
  }
}

function describe(figure: Figure, start: Figure): string {
  const total = totalKb(figure.pss);
  const growth = ((total - totalKb(start.pss)) / totalKb(start.pss)) * 100;
  const kinds = (byKind: TreePss) =>
    Object.entries(byKind)
      .map(([name, kb]) => `${name} ${(kb / 1024).toFixed(1)}`)
      .join(', ');
  return (
    `${figure.label.padEnd(22)} PSS ${(total / 1024).toFixed(1).padStart(6)} MB ` +
    `(${growth >= 0 ? '+' : ''}${growth.toFixed(1)} %)   [${kinds(figure.pss)}]   ` +
    `anonymous ${(totalKb(figure.anon) / 1024).toFixed(1)} MB [${kinds(figure.anon)}]   ` +
    `page: ${figure.elements} elements, ${figure.messageRows} message rows`
  );
}

export async function runLongSession(meminfo: string): Promise<void> {
  const readings = new MemoryReadings(meminfo);
  const deadline = Date.now() + RUN_LIMIT_MS;
  const service = new Service({ port: SERVICE_PORT, allowOrigins: ['app://localhost'] });
  let session: DesktopSession | undefined;
  let driver: ShellDriver | undefined;
  try {
    await service.start();
    const [viewer, jordan, leo, mina] = await Promise.all(
      ['priya@orvane.test', 'jordan@orvane.test', 'leo@orvane.test', 'mina@orvane.test'].map(
        (email) => signIn(service, email),
      ),
    );
    const authors = [jordan!, leo!, mina!];
    const channels: string[] = [];
    for (const name of names)
      channels.push(await createGroup(service, jordan!, name, [viewer!, leo!, mina!]));

    session = await DesktopSession.start();
    driver = await ShellDriver.start(session);
    const shellPid = await waitFor('orvane-chat', () => findBelow(process.pid, 'orvane-chat'));
    const user = new ShellUser(session, driver, shellPid);
    await user.signIn(viewer!.token);
    // The start figure is taken with the panel shown, as it is after signing in and as it
    // is at the end of the run: drawing the panel costs the same on the first morning as
    // at night, and is not what a long day adds.
    await user.setPanelShown(true);

    const measure = async (label: string): Promise<Figure> => {
      await sleep(SETTLE_MS);
      return { label, ...treeMemory(shellPid), ...(await user.pageCounts()) };
    };
    const figures: Figure[] = [await measure('after start')];
    const report = (figure: Figure) => {
      figures.push(figure);
      console.log(describe(figure, figures[0]!));
    };
    console.log(describe(figures[0]!, figures[0]!));
    await user.setPanelShown(false);

    // Half of the messages arrive while only the bubble shows. The first few make the page
    // run its message paths once (code compiled, caches filled): growth past that point is
    // what a long day adds.
    const hidden = Math.floor(MESSAGES / 2);
    await post(service, authors, channels, 0, WARM_UP, deadline);
    report(await measure(`warmed up, ${WARM_UP}`));
    await post(service, authors, channels, WARM_UP, hidden - WARM_UP, deadline);
    report(await measure('panel hidden, ' + hidden));

    // The rest arrive with the panel shown, each conversation opened once along the way.
    await user.setPanelShown(true);
    const perOpening = Math.floor((MESSAGES - hidden) / CONVERSATIONS);
    for (let i = 0; i < CONVERSATIONS; i++) {
      await user.openConversation(names[i]!);
      const count = i === CONVERSATIONS - 1 ? MESSAGES - hidden - perOpening * i : perOpening;
      await post(service, authors, channels, hidden + perOpening * i, count, deadline);
    }
    report(await measure('after the run'));

    const release = async (label: string): Promise<Figure> => {
      readings.reportAvailable(2);
      await sleep(PRESSURE_MS);
      readings.restore();
      return measure(label);
    };
    const released = await release('after memory pressure');
    report(released);
    // One release gives back only part of what the run left behind, and how much varies
    // from run to run; after two more, what remains is memory the page still holds.
    report(await release('after 2 releases'));
    const settled = await release('after 3 releases');
    report(settled);

    const start = figures[0]!;
    const growth = (to: Figure, from: Figure) =>
      (((totalKb(to.pss) - totalKb(from.pss)) / totalKb(from.pss)) * 100).toFixed(1);
    console.log(
      `growth after the run and a memory-pressure release: ${growth(released, start)} % of the ` +
        `start (goal ≤ 10 %), ${growth(released, figures[1]!)} % of the warmed-up figure`,
    );
    // Shared library pages are split among every process mapping them, so the tree's PSS
    // moves when other programs start or end; its anonymous memory is its own.
    const anonymousGrowth = (to: Figure) => {
      const kb = totalKb(to.anon) - totalKb(start.anon);
      return `${(kb / 1024).toFixed(1)} MB, ${((kb / totalKb(start.pss)) * 100).toFixed(1)} % of the start PSS`;
    };
    console.log(`anonymous memory growth: ${anonymousGrowth(released)}`);
    console.log(`anonymous memory growth after three releases: ${anonymousGrowth(settled)}`);
  } finally {
    readings.restore();
    await driver?.stop();
    await session?.dispose();
    await service.dispose();
  }
}
