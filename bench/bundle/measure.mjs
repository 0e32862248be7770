/* global console, process */
// Measures what the chat page loads before its first screen: the scripts and style sheets
// index.html names (entry, module preloads, CSS), Brotli-compressed as a server would send
// them, beside everything the build emitted. Fails when the initial load exceeds the budget.
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const BUDGET_BYTES = 150 * 1024;
const assetsDir = resolve(import.meta.dirname, '../../assets');

function brotliSize(path) {
  const bytes = readFileSync(path);
  const compressed = brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  return { raw: bytes.length, brotli: compressed.length };
}

function initialFiles(html) {
  const references = [
    ...html.matchAll(/<script[^>]*\bsrc="([^"]+)"/g),
    ...html.matchAll(/<link[^>]*\brel="(?:stylesheet|modulepreload)"[^>]*\bhref="([^"]+)"/g),
    ...html.matchAll(/<link[^>]*\bhref="([^"]+)"[^>]*\brel="(?:stylesheet|modulepreload)"/g),
  ].map((match) => match[1]);
  return [...new Set(references)].filter((ref) => /\.(m?js|css)$/.test(ref));
}

function allBuiltFiles(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && /\.(m?js|css)$/.test(entry.name))
    .map((entry) => join(entry.parentPath, entry.name));
}

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

const initial = initialFiles(readFileSync(join(assetsDir, 'index.html'), 'utf8')).map((ref) => ({
  ref,
  ...brotliSize(join(assetsDir, ref.replace(/^\//, ''))),
}));
const everything = allBuiltFiles(assetsDir).map(brotliSize);

const sum = (files, key) => files.reduce((total, file) => total + file[key], 0);
const initialBrotli = sum(initial, 'brotli');
const allBrotli = sum(everything, 'brotli');

console.log('Initial load of index.html (Brotli, quality 11):');
for (const file of initial) console.log(`  ${file.ref}  ${kb(file.raw)} → ${kb(file.brotli)}`);
console.log(
  `  total ${kb(sum(initial, 'raw'))} → ${kb(initialBrotli)} (budget ${kb(BUDGET_BYTES)})`,
);
console.log(
  `Everything built: ${kb(allBrotli)} Brotli; the initial load is ` +
    `${((100 * initialBrotli) / allBrotli).toFixed(1)} % of it, ` +
    `${((100 * initialBrotli) / BUDGET_BYTES).toFixed(1)} % of the budget.`,
);

if (initialBrotli > BUDGET_BYTES) {
  console.error(`bundle: initial load ${kb(initialBrotli)} is over the ${kb(BUDGET_BYTES)} budget`);
  process.exit(1);
}
