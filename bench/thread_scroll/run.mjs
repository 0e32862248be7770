/* global console, window */
// Scrolls a thread of 10,000 loaded messages against one of 50 in Chromium, side by side in
// alternating rounds, and reports the renderer process's memory with each thread drawn.
import { readFileSync } from 'node:fs';
import { runPageBench } from '../harness/pageBench.mjs';

/** Proportional set size of a process, in MiB. */
function pssMiB(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]) / 1024;
}

async function memoryWith(page, browser, count) {
  const drawn = await page.evaluate((n) => window.benchMount(n), count);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const metric = (name) => metrics.find((entry) => entry.name === name)?.value ?? 0;
  const system = await browser.newBrowserCDPSession();
  const { processInfo } = await system.send('SystemInfo.getProcessInfo');
  const renderers = processInfo.filter((info) => info.type === 'renderer');
  return {
    drawn,
    heapMiB: metric('JSHeapUsedSize') / 1024 / 1024,
    nodes: metric('Nodes'),
    rendererPssMiB: Math.max(...renderers.map((info) => pssMiB(info.id))),
  };
}

const r = await runPageBench(import.meta.dirname, {
  name: 'thread-scroll',
  timeoutMs: 300_000,
  inspect: async (page, browser) => ({
    with50: await memoryWith(page, browser, 50),
    with10000: await memoryWith(page, browser, 10_000),
  }),
});
const ms = (value) => `${value.toFixed(2)} ms`;
const memory = (m) =>
  `${m.rendererPssMiB.toFixed(1)} MiB renderer PSS, ${m.heapMiB.toFixed(1)} MiB JS heap, ` +
  `${m.nodes} DOM nodes, ${m.drawn} rows drawn`;
console.log(`Scroll step, 10,000 messages loaded:  ${ms(r.scroll10000)}`);
console.log(`Scroll step, 50 messages loaded:      ${ms(r.scroll50)}`);
console.log(`  ratio 10,000 / 50:                  ${(r.scroll10000 / r.scroll50).toFixed(2)}`);
console.log(`Memory, 10,000 loaded: ${memory(r.with10000)}`);
console.log(`Memory, 50 loaded:     ${memory(r.with50)}`);
