/* global console */
// Draws a sprint of 1,000 tasks on the scrum board and moves one card, against the same
// cards in a bare list without any scrum logic; prints the medians of 15 rounds each and
// their ratios, measured side by side in one run in Chromium.
import { runPageBench } from '../harness/pageBench.mjs';

const r = await runPageBench(import.meta.dirname, { name: 'scrum', timeoutMs: 300_000 });
const ms = (value) => `${value.toFixed(1)} ms`;
console.log(`Draw, scrum board, 1,000 tasks:     ${ms(r.boardDraw)}`);
console.log(`Draw, bare card list, 1,000 tasks:  ${ms(r.bareDraw)}`);
console.log(`  ratio board / bare:               ${(r.boardDraw / r.bareDraw).toFixed(2)}`);
console.log(`Drop to new order, scrum board:     ${ms(r.boardDrop)}`);
console.log(`Reorder, bare card list:            ${ms(r.bareDrop)}`);
console.log(`  ratio board / bare:               ${(r.boardDrop / r.bareDrop).toFixed(2)}`);
