/* global console */
// Renders the chat list and thread in Chromium and prints the page's own timings (median of
// 15 rounds each), with ratios taken side by side in the same run. Playwright gives the
// browser a fresh profile of its own.
import { runPageBench } from '../harness/pageBench.mjs';

const r = await runPageBench(import.meta.dirname, { name: 'chat', timeoutMs: 120_000 });
const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`Conversation list, 1,000 rows:       ${ms(r.list1000)}`);
console.log(`Conversation list, 100 rows:         ${ms(r.list100)}`);
console.log(`  ratio 1,000 / 100:                 ${(r.list1000 / r.list100).toFixed(2)}`);
console.log(`Live message appended, 50 shown:     ${ms(r.append50)}`);
console.log(`Live message appended, 1,000 shown:  ${ms(r.append1000)}`);
console.log(`Live message appended, 1 shown:      ${ms(r.append1)}`);
console.log(`  ratio 50 / 1:                      ${(r.append50 / r.append1).toFixed(2)}`);
console.log(`  ratio 1,000 / 1:                   ${(r.append1000 / r.append1).toFixed(2)}`);
