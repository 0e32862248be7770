// Start-up and memory of orvane-chat against a minimal WebKitGTK program (one window, one
// tiny custom-scheme page): process start to the bubble page's load-finished, and the PSS
// of the whole process tree (UI, web and network processes) once idle. Both run in the
// same private desktop, alternating, and the ratios are taken from the medians.
import { chmodSync, mkdirSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { start } from '../../tests/e2e/harness/processes';
import { DesktopSession } from '../../tests/e2e/desktop/harness/session';
import { treeMemory } from '../long_session/memory';

const REPO = resolve(import.meta.dirname, '../..');
const BUILD_DIR = resolve(REPO, process.env.BUILD_DIR ?? 'build');
const ROUNDS = Number(process.env.ORVANE_BENCH_ROUNDS ?? 7);
const IDLE_MS = 4000;
const PROGRAMS = {
  minimal: join(BUILD_DIR, 'shell', 'orvane_startup_bench_minimal'),
  'orvane-chat': join(BUILD_DIR, 'shell', 'orvane-chat'),
};
type ProgramName = keyof typeof PROGRAMS;

interface Sample {
  startupMs: number;
  pssKb: number;
}

/** Folders of its own for each start, so no run reads what an earlier one left. */
function freshFolders(session: DesktopSession, name: string): NodeJS.ProcessEnv {
  const base = join(session.home, 'bench', name);
  rmSync(base, { recursive: true, force: true });
  const folder = (kind: string) => {
    const path = join(base, kind);
    mkdirSync(path, { recursive: true });
    return path;
  };
  const runtime = folder('runtime');
  chmodSync(runtime, 0o700);
  return {
    XDG_CONFIG_HOME: folder('config'),
    XDG_DATA_HOME: folder('data'),
    XDG_CACHE_HOME: folder('cache'),
    XDG_RUNTIME_DIR: runtime,
  };
}

async function measure(session: DesktopSession, name: ProgramName): Promise<Sample> {
  const started = performance.now();
  const child = start(PROGRAMS[name], [], {
    env: session.environment({
      ...freshFolders(session, name),
      ORVANE_BENCH: '1',
      // The shell sets this itself; the reference gets the same so only our own work differs.
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    }),
  });
  try {
    await child.waitForOutput(name, /orvane-bench: load-finished bubble/, 30_000);
    const startupMs = performance.now() - started;
    await sleep(IDLE_MS);
    const pss = treeMemory(child.process.pid!).pss;
    return { startupMs, pssKb: Object.values(pss).reduce((sum, kb) => sum + kb, 0) };
  } finally {
    await child.stop();
  }
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

export async function runStartup(): Promise<void> {
  const session = await DesktopSession.start();
  try {
    const results: Record<ProgramName, Sample[]> = { minimal: [], 'orvane-chat': [] };
    for (let round = 0; round < ROUNDS; round++) {
      const order: ProgramName[] =
        round % 2 === 0 ? ['minimal', 'orvane-chat'] : ['orvane-chat', 'minimal'];
      for (const name of order) results[name].push(await measure(session, name));
    }
    const summary = {} as Record<ProgramName, { startupMs: number; pssMb: number }>;
    for (const name of Object.keys(results) as ProgramName[]) {
      const samples = results[name];
      summary[name] = {
        startupMs: median(samples.map((s) => s.startupMs)),
        pssMb: median(samples.map((s) => s.pssKb)) / 1024,
      };
      console.log(
        `${name.padEnd(12)} start-up ${summary[name].startupMs.toFixed(0).padStart(5)} ms   ` +
          `PSS ${summary[name].pssMb.toFixed(1).padStart(6)} MB   (median of ${ROUNDS})`,
      );
    }
    const ratio = (key: 'startupMs' | 'pssMb') =>
      (summary['orvane-chat'][key] / summary.minimal[key]).toFixed(2);
    console.log(
      `ratio        start-up ${ratio('startupMs')}×   PSS ${ratio('pssMb')}×   (goal ≤ 1.1×)`,
    );
  } finally {
    await session.dispose();
  }
}
