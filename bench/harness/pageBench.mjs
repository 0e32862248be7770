/* global window */
// Builds a bench page folder with Vite, serves it and opens it in Chromium (a fresh profile
// of its own); resolves with what the page leaves in `window.benchResults`. Files in
// `publicDir`, when given, are served beside the page; `inspect`, when given, then looks at
// the open page and browser, and what it gives joins the results.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import { launchBrowser } from '../../tests/e2e/browser/harness/browser.mjs';
import { build, preview } from 'vite';

export async function runPageBench(root, { name, timeoutMs, publicDir, inspect }) {
  const outDir = mkdtempSync(join(tmpdir(), `orvane-bench-${name}-`));
  let server;
  let browser;
  try {
    await build({
      configFile: false,
      root,
      base: './',
      logLevel: 'warn',
      plugins: [react()],
      ...(publicDir ? { publicDir } : {}),
      build: { outDir, emptyOutDir: true },
    });
    server = await preview({
      configFile: false,
      root,
      logLevel: 'warn',
      build: { outDir },
      preview: { host: '127.0.0.1', port: 0 },
    });
    browser = await launchBrowser();
    const page = await browser.newPage();
    await page.goto(server.resolvedUrls.local[0], { waitUntil: 'commit' });
    const results = await page.waitForFunction(() => window.benchResults, null, {
      timeout: timeoutMs,
    });
    const measured = await results.jsonValue();
    return inspect ? { ...measured, ...(await inspect(page, browser)) } : measured;
  } finally {
    await browser?.close();
    if (server) await new Promise((done) => server.httpServer.close(done));
    rmSync(outDir, { recursive: true, force: true });
  }
}
