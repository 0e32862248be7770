/* global console, process */
// Opens a 50-page PDF in the chat's document viewer and times its first page drawn, against
// pdf.js drawing the same page at the same size on a bare page; prints the medians of 25
// rounds each and their ratio, measured side by side in one run in Chromium.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { runnerImport } from 'vite';
import { runPageBench } from '../harness/pageBench.mjs';

const { module: fixtures } = await runnerImport(
  resolve(import.meta.dirname, '../../tests/e2e/browser/libraryFixtures.ts'),
  { configFile: false, logLevel: 'warn' },
);
// The page is served at the attachment's preview path on the bench's own origin, so the
// viewer's request reaches it unchanged: the service address is left empty.
const publicDir = mkdtempSync(join(tmpdir(), 'orvane-bench-pdf-'));
const preview = join(publicDir, 'api/chat/attachments/bench-pdf');
mkdirSync(preview, { recursive: true });
writeFileSync(join(preview, 'preview'), fixtures.pdfWithPages(50));
process.env.VITE_API_BASE = '';

try {
  const r = await runPageBench(import.meta.dirname, {
    name: 'document-viewer',
    timeoutMs: 300_000,
    publicDir,
  });
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`First page, document viewer:         ${ms(r.viewer)}`);
  console.log(`First page, pdf.js on a bare page:   ${ms(r.bare)}`);
  console.log(`  ratio viewer / bare:               ${(r.viewer / r.bare).toFixed(2)}`);
  console.log(
    `First page, viewer's first opening:  ${ms(r.firstViewer)} (loads the viewer's code)`,
  );
} finally {
  rmSync(publicDir, { recursive: true, force: true });
}
