import { readdirSync, readFileSync, writeFileSync } from 'node:fs';

/** PSS of each process kind of the tree, in kB. */
export type TreePss = Record<string, number>;

/** The tree's PSS, and the part of it in anonymous memory (heaps), which other programs
 * sharing the same libraries do not move; both by process kind. */
export interface TreeMemory {
  pss: TreePss;
  anon: TreePss;
}

function parentOf(pid: number): number | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  } catch {
    // The process ended while we looked.
    return undefined;
  }
}

/** `root` and every process below it. */
export function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const parent = parentOf(Number(entry));
    if (parent !== undefined)
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]!) ?? []));
  return tree;
}

function command(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '';
  }
}

/** The first process named `name` below `root`. */
export function findBelow(root: number, name: string): number | undefined {
  return processTree(root).find((pid) => command(pid) === name);
}

/** Memory of the whole tree under `root`, by process name (UI, web and network processes). */
export function treeMemory(root: number): TreeMemory {
  const pss: TreePss = {};
  const anon: TreePss = {};
  for (const pid of processTree(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const field = (name: string) =>
        Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB$`, 'm'))?.[1] ?? 0);
      const name = command(pid);
      pss[name] = (pss[name] ?? 0) + field('Pss');
      anon[name] = (anon[name] ?? 0) + field('Pss_Anon');
    } catch {
      // Gone, or not ours to read.
    }
  }
  return { pss, anon };
}

export const totalKb = (pss: TreePss) => Object.values(pss).reduce((sum, kb) => sum + kb, 0);

/**
 * The memory figures WebKit's memory-pressure monitor reads. The bench runs in a mount
 * namespace where a copy of them is bind-mounted over the real file, so writing a low
 * "MemAvailable" makes WebKit send its memory-pressure event to every web process, as a
 * machine short of memory would.
 */
export class MemoryReadings {
  private readonly real: string;

  constructor(private readonly path: string) {
    this.real = readFileSync(path, 'utf8');
  }

  /** Reports `percent` of the memory as available (WebKit: ≥ 95 % used is critical). */
  reportAvailable(percent: number): void {
    const total = Number(this.real.match(/^MemTotal:\s+(\d+) kB$/m)?.[1]);
    const available = Math.floor((total * percent) / 100);
    const lowered = this.real
      .replace(/^(MemFree:\s+)\d+/m, `$1${available}`)
      .replace(/^(MemAvailable:\s+)\d+/m, `$1${available}`);
    writeFileSync(this.path, lowered);
  }

  restore(): void {
    writeFileSync(this.path, this.real);
  }
}
