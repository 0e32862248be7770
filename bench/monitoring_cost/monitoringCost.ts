import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { DEMO } from '../../tests/e2e/browser/harness/stack';
import { mappedWindows } from '../../tests/e2e/desktop/harness/x11';
import { setMonitoring, signIn } from '../../tests/e2e/harness/people';
import { waitFor } from '../../tests/e2e/harness/processes';
import { OnlineDesktop, PANEL_PAGE } from '../../tests/e2e/shell-online/harness/onlineShell';
import { processTree } from '../long_session/memory';

const SPAN_MS = Number(process.env.BENCH_MINUTES ?? '10') * 60_000;
// Enough calls for the CPU clock's 10 ms ticks to resolve a hundredth of a millisecond each.
const CALLS = 1000;
// Kernel clock ticks per second for /proc/<pid>/stat times.
const TICKS_PER_SECOND = 100;

/** User plus system CPU seconds used so far by `root` and every process below it. */
function treeCpuSeconds(root: number): number {
  let ticks = 0;
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // The process ended while we looked.
    }
  }
  return ticks / TICKS_PER_SECOND;
}

async function cpuOver(root: number, spanMs: number): Promise<number> {
  const before = treeCpuSeconds(root);
  await sleep(spanMs);
  return treeCpuSeconds(root) - before;
}

/**
 * Signs a person in with the company's monitoring on, measures the client's CPU over one span
 * while it samples, switches monitoring off, waits for the agent to notice and measures the
 * same span again; then times collect_activity against device_label, the cheapest command,
 * through the page's own channel.
 */
export async function runMonitoringCost(): Promise<void> {
  const desktop = await OnlineDesktop.start();
  const shell = await desktop.startShell().catch(async (failure: unknown) => {
    await desktop.dispose();
    throw failure;
  });
  try {
    const admin = await signIn(desktop.service, DEMO.companyAdmin);
    await setMonitoring(desktop.service, admin, true);
    await shell.signIn(DEMO.user);
    const page = <T>(script: string) => shell.driver.execute<T>(script);
    await shell.driver.switchToPage(PANEL_PAGE);
    await page(`localStorage.setItem('orvane-monitor-notice-ack', '1');`);
    const indicatorShown = async () =>
      (await mappedWindows(desktop.environment(), shell.pid)).some((w) => w.title === 'Monitored');
    await waitFor('the indicator', async () => ((await indicatorShown()) ? true : undefined));
    await page('window.__orvane.invoke("hide_panel");');

    const on = await cpuOver(shell.pid, SPAN_MS);
    await setMonitoring(desktop.service, admin, false);
    await waitFor(
      'the indicator to go',
      async () => ((await indicatorShown()) ? undefined : true),
      150_000,
    );
    const off = await cpuOver(shell.pid, SPAN_MS);

    // Wall time swings with the machine's load; the client's CPU time per call is the
    // repeatable figure.
    const timeCalls = async (command: string) => {
      const cpuBefore = treeCpuSeconds(shell.pid);
      const wallMs = await shell.driver.executeAsync<number>(
        `const done = arguments[arguments.length - 1];
         (async () => {
           const start = performance.now();
           for (let i = 0; i < ${CALLS}; i++) await window.__orvane.invoke('${command}');
           done((performance.now() - start) / ${CALLS});
         })();`,
      );
      return { wallMs, cpuMs: ((treeCpuSeconds(shell.pid) - cpuBefore) * 1000) / CALLS };
    };
    const label = await timeCalls('device_label');
    const collect = await timeCalls('collect_activity');

    const minutes = SPAN_MS / 60_000;
    console.log(`client CPU over ${minutes} min, monitoring on:  ${on.toFixed(2)} s`);
    console.log(`client CPU over ${minutes} min, monitoring off: ${off.toFixed(2)} s`);
    console.log(`difference: ${(on - off).toFixed(2)} s (${minutes} readings)`);
    const perCall = ({ wallMs, cpuMs }: { wallMs: number; cpuMs: number }) =>
      `${wallMs.toFixed(3)} ms wall, ${cpuMs.toFixed(3)} ms client CPU`;
    console.log(`one call through the page channel (${CALLS} calls each):`);
    console.log(`  collect_activity: ${perCall(collect)}`);
    console.log(`  device_label, the channel's floor: ${perCall(label)}`);
    // The idle client keeps drawing the bubble meanwhile: what it spends in a call's wall time
    // is not the call's.
    const idleCpuPerMs = off / SPAN_MS;
    const own = ({ wallMs, cpuMs }: { wallMs: number; cpuMs: number }) =>
      cpuMs - wallMs * idleCpuPerMs;
    console.log(
      `  one reading's own CPU beyond the idle client and the floor: ${(own(collect) - own(label)).toFixed(3)} ms`,
    );
  } finally {
    await shell.stop();
    await desktop.dispose();
  }
}
