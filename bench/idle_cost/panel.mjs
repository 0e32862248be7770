// Loads the TypeScript bench through Vite's module runner, so it shares the end-to-end
// harness as it is.
import { resolve } from 'node:path';
import { runnerImport } from 'vite';

const { module } = await runnerImport(resolve(import.meta.dirname, 'panelCost.ts'), {
  configFile: false,
  logLevel: 'warn',
});
await module.runPanelCost();
