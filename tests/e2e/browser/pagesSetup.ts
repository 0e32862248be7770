import { rmSync } from 'node:fs';
import type { TestProject } from 'vitest/node';
import { buildPages } from './harness/pages';
import { freePort } from './harness/ports';

declare module 'vitest' {
  export interface ProvidedContext {
    pagesDir: string;
    servicePort: number;
  }
}

// The pages are built once per run, for a service port every browser test file then uses.
export default async function setup(project: TestProject) {
  const servicePort = await freePort();
  const pagesDir = await buildPages(`http://localhost:${servicePort}`);
  project.provide('pagesDir', pagesDir);
  project.provide('servicePort', servicePort);
  return () => rmSync(pagesDir, { recursive: true, force: true });
}
