import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import type { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { xdotool } from '../../tests/e2e/desktop/harness/x11';
import { processTree } from '../long_session/memory';

// Input now and then, away from the windows, as a person working in another program.
const POINTER_EVERY_MS = 3000;
const TICKS_PER_SECOND = 100;

type Ticks = Map<number, { name: string; ticks: number }>;
/** CPU by process name, as % of one core. */
export type Breakdown = Record<string, number>;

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
export async function cpuOver(root: number, spanMs: number): Promise<Breakdown> {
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

/** `cpuOver` while the person works in another program. */
export async function cpuWhileActive(
  session: DesktopSession,
  root: number,
  spanMs: number,
): Promise<Breakdown> {
  const stop = movePointer(session);
  try {
    return await cpuOver(root, spanMs);
  } finally {
    await stop();
  }
}

const total = (breakdown: Breakdown) => Object.values(breakdown).reduce((sum, v) => sum + v, 0);

/** "low–high unit" over the rounds. */
export const range = (values: number[], digits = 2, unit = '%') =>
  `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} ${unit}`;

/** One line: the total's range over the rounds, then each process's. */
export function report(label: string, rounds: Breakdown[], digits = 2, unit = '%') {
  const names = [...new Set(rounds.flatMap((round) => Object.keys(round)))].sort();
  const parts = names
    .map(
      (name) =>
        `${name} ${range(
          rounds.map((round) => round[name] ?? 0),
          digits,
          unit,
        )}`,
    )
    .join(', ');
  console.log(`${label.padEnd(44)} ${range(rounds.map(total), digits, unit).padEnd(18)} ${parts}`);
}
