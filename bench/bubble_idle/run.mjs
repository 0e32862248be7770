/* global console, process, window */
// Idle cost of the always-on bubble window: main-thread busy time per second of the built
// bubble page in Chromium, with ordinary motion, with reduced motion, and for an empty page
// of the same size, measured side by side in one run (rounds interleaved). Needs the web
// build in assets/ (`npm run build`).
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from '../../tests/e2e/browser/harness/browser.mjs';
import { preview } from 'vite';

const assets = join(import.meta.dirname, '../../assets');
if (!existsSync(join(assets, 'bubble.html'))) {
  console.error('bubble_idle: no web build in assets/ (run `npm run build` first)');
  process.exit(1);
}

const SETTLE_MS = 1500;
const WINDOW_MS = 8000;
const ROUNDS = 3;

// What the shell injects into its pages, answering every command at once.
function fakeShell() {
  window.__orvane = {
    invoke: async () => null,
    invokeRaw: async () => null,
    listen: async () => () => {},
  };
}

const server = await preview({
  configFile: false,
  root: assets,
  // Serving the build folder as its own root makes Vite warn about overwriting; nothing is built.
  logLevel: 'error',
  build: { outDir: assets },
  preview: { host: '127.0.0.1', port: 0 },
});
const base = server.resolvedUrls.local[0];
const browser = await launchBrowser();

/** Main-thread task time per second of wall time while the page sits untouched. */
async function busyMsPerSecond(url, reducedMotion) {
  const context = await browser.newContext({
    viewport: { width: 112, height: 112 },
    reducedMotion: reducedMotion ? 'reduce' : 'no-preference',
  });
  try {
    const page = await context.newPage();
    await page.addInitScript(fakeShell);
    await page.goto(url);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.waitForTimeout(SETTLE_MS);
    const taskSeconds = async () => {
      const { metrics } = await cdp.send('Performance.getMetrics');
      return metrics.find((metric) => metric.name === 'TaskDuration').value;
    };
    const before = await taskSeconds();
    const started = Date.now();
    await page.waitForTimeout(WINDOW_MS);
    const after = await taskSeconds();
    return ((after - before) * 1000) / ((Date.now() - started) / 1000);
  } finally {
    await context.close();
  }
}

const cases = [
  ['bubble page, ordinary motion', `${base}bubble.html`, false],
  ['bubble page, reduced motion ', `${base}bubble.html`, true],
  ['empty page                  ', 'about:blank', false],
];

try {
  const totals = cases.map(() => 0);
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const [index, [, url, reduced]] of cases.entries()) {
      totals[index] += await busyMsPerSecond(url, reduced);
    }
  }
  const means = totals.map((total) => total / ROUNDS);
  for (const [index, [name]] of cases.entries()) {
    const share = means[index] / 10;
    console.log(`${name}  ${means[index].toFixed(2)} ms/s  (${share.toFixed(2)} % of one core)`);
  }
  console.log(`  ratio ordinary / empty:        ${(means[0] / means[2]).toFixed(2)}`);
  console.log(`  ratio reduced motion / empty:  ${(means[1] / means[2]).toFixed(2)}`);
} finally {
  await browser.close();
  await new Promise((done) => server.httpServer.close(done));
}
