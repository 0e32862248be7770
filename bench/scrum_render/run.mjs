/* global console, process, window */
// Draws a sprint of 1,000 tasks on the scrum board and moves one card, against the same
// cards in a bare list without any scrum logic; prints the medians of 15 rounds each and
// their ratios, measured side by side in one run in Chromium.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import { launchBrowser } from '../../tests/e2e/browser/harness/browser.mjs';
import { build, preview } from 'vite';

const here = import.meta.dirname;
const outDir = mkdtempSync(join(tmpdir(), 'orvane-bench-scrum-'));

await build({
  configFile: false,
  root: here,
  base: './',
  logLevel: 'warn',
  plugins: [react()],
  build: { outDir, emptyOutDir: true },
});
const server = await preview({
  configFile: false,
  root: here,
  logLevel: 'warn',
  build: { outDir },
  preview: { host: '127.0.0.1', port: 0 },
});
const browser = await launchBrowser();

try {
  const page = await browser.newPage();
  await page.goto(server.resolvedUrls.local[0], { waitUntil: 'commit' });
  const results = await page.waitForFunction(() => window.benchResults, null, {
    timeout: 300_000,
  });
  const r = await results.jsonValue();
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`Draw, scrum board, 1,000 tasks:     ${ms(r.boardDraw)}`);
  console.log(`Draw, bare card list, 1,000 tasks:  ${ms(r.bareDraw)}`);
  console.log(`  ratio board / bare:               ${(r.boardDraw / r.bareDraw).toFixed(2)}`);
  console.log(`Drop to new order, scrum board:     ${ms(r.boardDrop)}`);
  console.log(`Reorder, bare card list:            ${ms(r.bareDrop)}`);
  console.log(`  ratio board / bare:               ${(r.boardDrop / r.bareDrop).toFixed(2)}`);
} finally {
  await browser.close();
  await new Promise((done) => server.httpServer.close(done));
  rmSync(outDir, { recursive: true, force: true });
  process.exitCode ??= 0;
}
