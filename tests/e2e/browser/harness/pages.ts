import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { build, preview, type PreviewServer } from 'vite';

const REPO = resolve(import.meta.dirname, '../../../..');

/**
 * Builds the pages for a service at `apiBase` (the service address is a build setting),
 * plus the live-connection probe page under /probe/.
 */
export async function buildPages(apiBase: string): Promise<string> {
  const outDir = mkdtempSync(join(tmpdir(), 'orvane-e2e-pages-'));
  process.env.VITE_API_BASE = apiBase;
  await build({
    configFile: join(REPO, 'web/vite.config.ts'),
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true },
  });
  await build({
    configFile: false,
    root: join(REPO, 'tests/e2e/browser/probe'),
    base: '/probe/',
    logLevel: 'warn',
    build: { outDir: join(outDir, 'probe'), emptyOutDir: false },
  });
  return outDir;
}

/** Serves built pages the way `vite preview` does, routes answered with index.html. */
export async function servePages(pagesDir: string, port: number): Promise<PreviewServer> {
  return preview({
    configFile: false,
    root: dirname(pagesDir),
    logLevel: 'warn',
    build: { outDir: pagesDir },
    preview: { host: '127.0.0.1', port, strictPort: true },
  });
}
