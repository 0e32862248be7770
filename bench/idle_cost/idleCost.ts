import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { start, type Child } from '../../tests/e2e/harness/processes';
import { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { ShellRun } from '../../tests/e2e/desktop/harness/shell';
import { BUBBLE, closeFirstPanel } from '../../tests/e2e/desktop/harness/tray';
import { xdotool } from '../../tests/e2e/desktop/harness/x11';
import { cpuOver, cpuWhileActive, report, type Breakdown } from './treeCpu';

const SPAN_MS = Number(process.env.BENCH_SECONDS ?? '30') * 1000;
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? '3');
const SETTLE_MS = 3000;
// The shell counts a person as away after a minute without input.
const AWAY_AFTER_MS = 61_000;

const REPO = resolve(import.meta.dirname, '../..');
const BUILD_DIR = resolve(REPO, process.env.ORVANE_BUILD_DIR ?? 'build');
const MINIMAL_WEBVIEW = join(BUILD_DIR, 'shell', 'orvane_startup_bench_minimal');
const X_COVER = join(REPO, 'tests/e2e/desktop/harness/x_screen.py');

async function minwebviewRound(session: DesktopSession): Promise<Breakdown> {
  const child = start(MINIMAL_WEBVIEW, [], { env: session.environment() });
  try {
    await child.waitForOutput('minwebview', /load-finished/);
    await sleep(SETTLE_MS);
    return await cpuWhileActive(session, child.process.pid!, SPAN_MS);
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
    const active = await cpuWhileActive(session, shell.pid, SPAN_MS);

    await start('python3', [X_COVER, 'saver', 'on'], { env }).exited;
    const saver = await cpuOver(shell.pid, SPAN_MS);
    await start('python3', [X_COVER, 'saver', 'off'], { env }).exited;

    cover = start(
      'python3',
      [X_COVER, 'cover', ...[bubble.x - 20, bubble.y - 20, 160, 160].map(String)],
      { env },
    );
    await cover.waitForOutput('the cover', /covered/);
    const covered = await cpuWhileActive(session, shell.pid, SPAN_MS);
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
