/* global console, process, window */
// Renders the chat list and thread in Chromium and prints the page's own timings (median of
// 15 rounds each), with ratios taken side by side in the same run. Playwright gives the
// browser a fresh profile of its own.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import { launchBrowser } from '../../tests/e2e/browser/harness/browser.mjs';
import { build, preview } from 'vite';

const here = import.meta.dirname;
const outDir = mkdtempSync(join(tmpdir(), 'orvane-bench-chat-'));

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
    timeout: 120_000,
  });
  const r = await results.jsonValue();
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`Conversation list, 1,000 rows:       ${ms(r.list1000)}`);
  console.log(`Conversation list, 100 rows:         ${ms(r.list100)}`);
  console.log(`  ratio 1,000 / 100:                 ${(r.list1000 / r.list100).toFixed(2)}`);
  console.log(`Live message appended, 50 shown:     ${ms(r.append50)}`);
  console.log(`Live message appended, 1,000 shown:  ${ms(r.append1000)}`);
  console.log(`Live message appended, 1 shown:      ${ms(r.append1)}`);
  console.log(`  ratio 50 / 1:                      ${(r.append50 / r.append1).toFixed(2)}`);
  console.log(`  ratio 1,000 / 1:                   ${(r.append1000 / r.append1).toFixed(2)}`);
} finally {
  await browser.close();
  await new Promise((done) => server.httpServer.close(done));
  rmSync(outDir, { recursive: true, force: true });
  process.exitCode ??= 0;
}
