import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { start, type Child } from '../../tests/e2e/harness/processes';
import { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { ShellRun } from '../../tests/e2e/desktop/harness/shell';
import { BUBBLE, closeFirstPanel } from '../../tests/e2e/desktop/harness/tray';
import { xdotool } from '../../tests/e2e/desktop/harness/x11';
import { processTree } from '../long_session/memory';

const SPAN_MS = Number(process.env.BENCH_SECONDS ?? '30') * 1000;
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? '3');
const SETTLE_MS = 3000;
// Input now and then, away from the bubble, as a person working in another program.
const POINTER_EVERY_MS = 3000;
// The shell counts a person as away after a minute without input.
const AWAY_AFTER_MS = 61_000;
const TICKS_PER_SECOND = 100;

const REPO = resolve(import.meta.dirname, '../..');
const BUILD_DIR = resolve(REPO, process.env.ORVANE_BUILD_DIR ?? 'build');
const MINIMAL_WEBVIEW = join(BUILD_DIR, 'shell', 'orvane_startup_bench_minimal');
const X_COVER = join(REPO, 'tests/e2e/desktop/harness/x_screen.py');

type Ticks = Map<number, { name: string; ticks: number }>;
/** CPU seconds by process name. */
type Breakdown = Record<string, number>;

function treeTicks(root: number): Ticks {
  const ticks: Ticks = new Map();
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks.set(pid, { name, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // The process ended while we looked.
    }
  }
  return ticks;
}

/** The CPU each process of the tree spends over `spanMs`, as % of one core by name. */
async function cpuOver(root: number, spanMs: number): Promise<Breakdown> {
  const before = treeTicks(root);
  const startedAt = performance.now();
  await sleep(spanMs);
  const after = treeTicks(root);
  const seconds = (performance.now() - startedAt) / 1000;
  const breakdown: Breakdown = {};
  for (const [pid, { name, ticks }] of after) {
    const spent = ticks - (before.get(pid)?.ticks ?? 0);
    breakdown[name] = (breakdown[name] ?? 0) + (100 * spent) / TICKS_PER_SECOND / seconds;
  }
  return breakdown;
}

/** Moves the pointer between two far corners until stopped; the X idle time keeps resetting. */
function movePointer(session: DesktopSession): () => Promise<void> {
  let corner = 0;
  let moving: Promise<void> = Promise.resolve();
  const timer = setInterval(() => {
    corner = 1 - corner;
    const [x, y] = corner ? [200, 150] : [700, 400];
    moving = xdotool(session.environment(), 'mousemove', String(x), String(y));
  }, POINTER_EVERY_MS);
  return async () => {
    clearInterval(timer);
    await moving;
  };
}

async function measureMoving(session: DesktopSession, root: number): Promise<Breakdown> {
  const stop = movePointer(session);
  try {
    return await cpuOver(root, SPAN_MS);
  } finally {
    await stop();
  }
}

async function minwebviewRound(session: DesktopSession): Promise<Breakdown> {
  const child = start(MINIMAL_WEBVIEW, [], { env: session.environment() });
  try {
    await child.waitForOutput('minwebview', /load-finished/);
    await sleep(SETTLE_MS);
    return await measureMoving(session, child.process.pid!);
  } finally {
    await child.stop();
  }
}

type ShellStates = Record<'active' | 'screen saver' | 'covered' | 'idle', Breakdown>;

async function shellRound(session: DesktopSession): Promise<ShellStates> {
  const shell = ShellRun.start(session, { ORVANE_BENCH: '1' });
  const env = session.environment();
  let cover: Child | undefined;
  try {
    await closeFirstPanel(shell);
    const bubble = (await shell.mappedWindows()).find((w) => w.title === BUBBLE)!;
    await sleep(SETTLE_MS);
    const active = await measureMoving(session, shell.pid);

    await start('python3', [X_COVER, 'saver', 'on'], { env }).exited;
    const saver = await cpuOver(shell.pid, SPAN_MS);
    await start('python3', [X_COVER, 'saver', 'off'], { env }).exited;

    cover = start(
      'python3',
      [X_COVER, 'cover', ...[bubble.x - 20, bubble.y - 20, 160, 160].map(String)],
      { env },
    );
    await cover.waitForOutput('the cover', /covered/);
    const covered = await measureMoving(session, shell.pid);
    await cover.stop();

    await xdotool(env, 'mousemove', '300', '300');
    await sleep(AWAY_AFTER_MS);
    const idle = await cpuOver(shell.pid, SPAN_MS);
    return { active, 'screen saver': saver, covered, idle };
  } finally {
    await cover?.stop();
    await shell.child.stop();
  }
}

const total = (breakdown: Breakdown) => Object.values(breakdown).reduce((sum, v) => sum + v, 0);
const range = (values: number[]) =>
  `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)} %`;

function report(label: string, rounds: Breakdown[]) {
  const names = [...new Set(rounds.flatMap((round) => Object.keys(round)))].sort();
  const parts = names
    .map((name) => `${name} ${range(rounds.map((round) => round[name] ?? 0))}`)
    .join(', ');
  console.log(`${label.padEnd(34)} ${range(rounds.map(total)).padEnd(16)} ${parts}`);
}

/**
 * CPU of the whole process tree (UI, web and network processes) of the signed-out shell
 * with its bubble shown, in each state a person leaves it in, against minwebview (one
 * WebKitGTK window showing a static page), alternating, in one private X session.
 */
export async function runIdleCost(): Promise<void> {
  const session = await DesktopSession.start();
  try {
    const baseline: Breakdown[] = [];
    const shell: ShellStates[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      baseline.push(await minwebviewRound(session));
      shell.push(await shellRound(session));
      console.error(`round ${round + 1} of ${ROUNDS} done`);
    }
    console.log(
      `CPU, % of one core, over ${SPAN_MS / 1000} s, ${ROUNDS} rounds (range; by process)`,
    );
    report('minwebview, pointer moving', baseline);
    for (const state of Object.keys(shell[0]!) as Array<keyof ShellStates>)
      report(
        `orvane-chat, bubble, ${state}`,
        shell.map((round) => round[state]),
      );
  } finally {
    await session.dispose();
  }
}
