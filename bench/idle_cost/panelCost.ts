import { rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import type { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { ShellRun } from '../../tests/e2e/desktop/harness/shell';
import {
  activateTray,
  BUBBLE,
  PANEL,
  waitForFirstPanel,
} from '../../tests/e2e/desktop/harness/tray';
import { setMonitoring, signIn, type Person } from '../../tests/e2e/harness/people';
import { start } from '../../tests/e2e/harness/processes';
import { OnlineDesktop, PANEL_PAGE } from '../../tests/e2e/shell-online/harness/onlineShell';
import { treeMemory, type TreePss } from '../long_session/memory';
import { cpuWhileActive, report, type Breakdown } from './treeCpu';

const SPAN_MS = Number(process.env.BENCH_SECONDS ?? '30') * 1000;
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? '3');
// Long enough for the panel's opening and the page's first requests to finish.
const SETTLE_MS = 3000;
// A signed-in start loads the conversations, takes the first reading and compiles the page's
// code for a while; that is start-up work, not the idle cost.
const START_SETTLE_MS = 20_000;
const MONITOR = 'Monitored';

const REPO = resolve(import.meta.dirname, '../..');
const BUILD_DIR = resolve(REPO, process.env.ORVANE_BUILD_DIR ?? 'build');
const MINWEBVIEW = join(BUILD_DIR, 'shell', 'orvane_startup_bench_minimal');

/** MB by process name. */
const megabytes = (pss: TreePss): Breakdown =>
  Object.fromEntries(Object.entries(pss).map(([name, kb]) => [name, kb / 1024]));

interface Figures {
  startupMs: Record<string, number>;
  cpu: Record<string, Breakdown>;
  pss: Record<string, Breakdown>;
  heaps: Record<string, Breakdown>;
}

function emptyFigures(): Figures {
  return { startupMs: {}, cpu: {}, pss: {}, heaps: {} };
}

function recordMemory(figures: Figures, state: string, root: number): void {
  const { pss, anon } = treeMemory(root);
  figures.pss[state] = megabytes(pss);
  figures.heaps[state] = megabytes(anon);
}

/** Start-up, memory and CPU of minwebview with one window, and memory with three. */
async function minwebviewRound(session: DesktopSession, figures: Figures): Promise<void> {
  for (const windows of [1, 3]) {
    const state = `minwebview, ${windows} window${windows > 1 ? 's' : ''}`;
    const startedAt = performance.now();
    const child = start(MINWEBVIEW, [], {
      env: session.environment({
        ORVANE_BENCH_WINDOWS: String(windows),
        // The shell sets this itself; the reference gets the same so only our own work differs.
        WEBKIT_DISABLE_COMPOSITING_MODE: '1',
      }),
    });
    try {
      await child.waitForOutput('minwebview', /load-finished bubble/);
      figures.startupMs[state] = performance.now() - startedAt;
      await sleep(SETTLE_MS);
      recordMemory(figures, state, child.process.pid!);
      if (windows === 1)
        figures.cpu[state] = await cpuWhileActive(session, child.process.pid!, SPAN_MS);
    } finally {
      await child.stop();
    }
  }
}

/** The shell started as a person starts it: no driver, so nothing but its own work runs. */
async function startPlain(desktop: OnlineDesktop, windows: string[]): Promise<ShellRun> {
  const shell = ShellRun.start(desktop.session, { ORVANE_BENCH: '1' });
  await shell.child.waitForOutput('orvane-chat', /load-finished bubble/);
  await shell.waitForMapped(windows);
  return shell;
}

async function togglePanel(shell: ShellRun, shown: string[]): Promise<void> {
  await activateTray(shell);
  await shell.waitForMapped(shown);
}

async function shellRound(desktop: OnlineDesktop, admin: Person, figures: Figures) {
  const { session } = desktop;
  const measure = async (state: string, root: number) => {
    await sleep(SETTLE_MS);
    recordMemory(figures, state, root);
    figures.cpu[state] = await cpuWhileActive(session, root, SPAN_MS);
  };
  // Signed out: no saved session, the panel shows the sign-in page by itself.
  rmSync(join(session.home, 'data'), { recursive: true, force: true });
  rmSync(session.configDir, { recursive: true, force: true });
  const startedAt = performance.now();
  const signedOut = ShellRun.start(session, { ORVANE_BENCH: '1' });
  try {
    await signedOut.child.waitForOutput('orvane-chat', /load-finished bubble/);
    figures.startupMs['orvane-chat, signed out'] = performance.now() - startedAt;
    await waitForFirstPanel(session.environment(), signedOut.pid);
    await measure('orvane-chat, signed out, sign-in page', signedOut.pid);
  } finally {
    await signedOut.child.stop();
  }

  // Signing in through the sign-in page takes the driver; it stays for this state only.
  const driven = await desktop.startShell();
  try {
    await driven.signIn(DEMO.user);
    await driven.driver.switchToPage(PANEL_PAGE);
    await driven.driver.execute(`localStorage.setItem('orvane-monitor-notice-ack', '1');`);
    await measure('panel open after sign-in (driven)', driven.pid);
  } finally {
    await driven.driver.stop();
  }

  const signedIn = await startPlain(desktop, [BUBBLE]);
  try {
    await sleep(START_SETTLE_MS);
    await togglePanel(signedIn, [PANEL]);
    await measure('panel open, first show', signedIn.pid);
    await togglePanel(signedIn, [BUBBLE]);
    await togglePanel(signedIn, [PANEL]);
    await measure('panel open, after hide and show', signedIn.pid);
    await togglePanel(signedIn, [BUBBLE]);
    await measure('panel hidden', signedIn.pid);
  } finally {
    await signedIn.child.stop();
  }

  await setMonitoring(desktop.service, admin, true);
  const monitored = await startPlain(desktop, [BUBBLE, MONITOR]);
  try {
    await sleep(START_SETTLE_MS);
    await measure('monitoring on, panel hidden', monitored.pid);
  } finally {
    await monitored.child.stop();
    await setMonitoring(desktop.service, admin, false);
  }
}

function ratio(
  figures: Figures[],
  of: string,
  to: string,
  read: (f: Figures, s: string) => number,
) {
  const ratios = figures.map((round) => read(round, of) / read(round, to));
  return `${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)}×`;
}

/**
 * The signed-in shell against minwebview (a bare WebKitGTK window with a static page), side by
 * side in one private X session, alternating: start-up to the bubble page's load, CPU of the
 * whole process tree with the panel open (straight after signing in, at its first show, after
 * a hide and show), hidden, and with monitoring on; PSS and anonymous PSS by process.
 */
export async function runPanelCost(): Promise<void> {
  const rounds: Figures[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    // A service of its own each round: it allows only so many sign-in codes per person.
    const desktop = await OnlineDesktop.start();
    try {
      const admin = await signIn(desktop.service, DEMO.companyAdmin);
      const figures = emptyFigures();
      if (round % 2 === 0) {
        await minwebviewRound(desktop.session, figures);
        await shellRound(desktop, admin, figures);
      } else {
        await shellRound(desktop, admin, figures);
        await minwebviewRound(desktop.session, figures);
      }
      rounds.push(figures);
      console.error(`round ${round + 1} of ${ROUNDS} done`);
    } finally {
      await desktop.dispose();
    }
  }
  printReport(rounds);
}

function printReport(rounds: Figures[]): void {
  const sections: [string, (f: Figures) => Record<string, Breakdown>, number, string][] = [
    [
      `CPU, % of one core, over ${SPAN_MS / 1000} s, ${ROUNDS} rounds (range; by process)`,
      (f) => f.cpu,
      2,
      '%',
    ],
    ['PSS, MB (range; by process)', (f) => f.pss, 1, 'MB'],
    ['anonymous PSS (heaps), MB (range; by process)', (f) => f.heaps, 1, 'MB'],
    [
      'start-up to the bubble page loaded, ms',
      (f) =>
        Object.fromEntries(
          Object.entries(f.startupMs).map(([state, ms]) => [state, { total: ms }]),
        ),
      0,
      'ms',
    ],
  ];
  for (const [title, pick, digits, unit] of sections) {
    console.log(title);
    for (const state of Object.keys(pick(rounds[0]!)))
      report(
        state,
        rounds.map((f) => pick(f)[state]!),
        digits,
        unit,
      );
  }
  const pss = (f: Figures, state: string) =>
    Object.values(f.pss[state]!).reduce((sum, mb) => sum + mb, 0);
  const three = 'minwebview, 3 windows';
  console.log(
    `PSS signed out / minwebview with 3 windows: ` +
      `${ratio(rounds, 'orvane-chat, signed out, sign-in page', three, pss)} (goal ≤ 1.3×)`,
  );
  console.log(
    `PSS signed in, panel open / minwebview with 3 windows: ` +
      `${ratio(rounds, 'panel open, after hide and show', three, pss)} (goal ≤ 1.5×)`,
  );
  console.log(
    `start-up / minwebview: ` +
      `${ratio(rounds, 'orvane-chat, signed out', 'minwebview, 1 window', (f, s) => f.startupMs[s]!)} (goal ≤ 1.1×)`,
  );
}
