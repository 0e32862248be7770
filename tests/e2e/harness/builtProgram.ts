import { resolve } from 'node:path';

const REPO = resolve(import.meta.dirname, '../../..');

/** A program in the build tree (ORVANE_BUILD_DIR, else build), by its folder and its name. */
export function builtProgram(folder: 'shell' | 'server', name: string): string {
  return resolve(REPO, process.env.ORVANE_BUILD_DIR ?? 'build', folder, name);
}
