/* global console, process, setTimeout, clearTimeout */
// Start-up and memory of orvane-chat against a minimal WebKitGTK program (one window, one
// tiny custom-scheme page): process start to the bubble page's load-finished, and the PSS
// of the whole process tree (UI, web and network processes) once idle. Both run in the
// same private X session, alternating, and the ratios are taken from the medians.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const repo = resolve(import.meta.dirname, '../..');
const buildDir = resolve(repo, process.env.BUILD_DIR ?? 'build');
const rounds = Number(process.env.ORVANE_BENCH_ROUNDS ?? 7);
const idleMs = 4000;
const programs = {
  minimal: join(buildDir, 'shell', 'orvane_startup_bench_minimal'),
  'orvane-chat': join(buildDir, 'shell', 'orvane-chat'),
};

const busConfig = join(repo, 'tests/e2e/desktop/harness/session-bus.conf');

const home = mkdtempSync(join(tmpdir(), 'orvane-bench-startup-'));
const helpers = [];

function waitForOutput(child, stream, pattern, timeoutMs = 30_000) {
  return new Promise((done, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error(`no ${pattern} in:\n${text}`)), timeoutMs);
    child[stream].on('data', (chunk) => {
      text += chunk.toString();
      const match = text.match(pattern);
      if (match) {
        clearTimeout(timer);
        done(match);
      }
    });
  });
}

async function startSession() {
  const xvfb = spawn(
    'Xvfb',
    ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-noreset', '-nolisten', 'tcp'],
    {
      stdio: ['ignore', 'pipe', 'ignore'],
    },
  );
  helpers.push(xvfb);
  const [, display] = await waitForOutput(xvfb, 'stdout', /^(\d+)\n/m);
  const bus = spawn('dbus-daemon', [`--config-file=${busConfig}`, '--nofork', '--print-address'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  helpers.push(bus);
  const [, address] = await waitForOutput(bus, 'stdout', /^(unix:\S+)$/m);
  const env = {
    PATH: process.env.PATH,
    HOME: home,
    DISPLAY: `:${display}`,
    DBUS_SESSION_BUS_ADDRESS: address,
    NO_AT_BRIDGE: '1',
    ORVANE_BENCH: '1',
    // The shell sets this itself; the reference gets the same so only our own work differs.
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  helpers.push(spawn('openbox', [], { env, stdio: 'ignore' }));
  await new Promise((resume) => setTimeout(resume, 1000));
  return env;
}

function freshFolders(env, name) {
  const base = join(home, name);
  rmSync(base, { recursive: true, force: true });
  const folders = Object.fromEntries(
    ['config', 'data', 'cache', 'runtime'].map((kind) => [kind, join(base, kind)]),
  );
  for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true });
  chmodSync(folders.runtime, 0o700);
  return {
    ...env,
    XDG_CONFIG_HOME: folders.config,
    XDG_DATA_HOME: folders.data,
    XDG_CACHE_HOME: folders.cache,
    XDG_RUNTIME_DIR: folders.runtime,
  };
}

function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // The process ended while we looked.
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) ?? []));
  return tree;
}

function treePssKb(root) {
  let total = 0;
  for (const pid of processTree(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number(rollup.match(/^Pss:\s+(\d+) kB$/m)?.[1] ?? 0);
    } catch {
      // Gone, or not ours to read.
    }
  }
  return total;
}

async function measure(name, program, env) {
  const started = performance.now();
  const child = spawn(program, [], {
    env: freshFolders(env, name),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  await waitForOutput(child, 'stderr', /orvane-bench: load-finished bubble/);
  const startupMs = performance.now() - started;
  await new Promise((resume) => setTimeout(resume, idleMs));
  const pssKb = treePssKb(child.pid);
  const exited = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  await exited;
  return { startupMs, pssKb };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const env = await startSession();
  const results = { minimal: [], 'orvane-chat': [] };
  for (let round = 0; round < rounds; round++) {
    const order = round % 2 === 0 ? ['minimal', 'orvane-chat'] : ['orvane-chat', 'minimal'];
    for (const name of order) results[name].push(await measure(name, programs[name], env));
  }
  const summary = {};
  for (const [name, samples] of Object.entries(results)) {
    summary[name] = {
      startupMs: median(samples.map((s) => s.startupMs)),
      pssMb: median(samples.map((s) => s.pssKb)) / 1024,
    };
    console.log(
      `${name.padEnd(12)} start-up ${summary[name].startupMs.toFixed(0).padStart(5)} ms   ` +
        `PSS ${summary[name].pssMb.toFixed(1).padStart(6)} MB   (median of ${rounds})`,
    );
  }
  const ratio = (key) => (summary['orvane-chat'][key] / summary.minimal[key]).toFixed(2);
  console.log(
    `ratio        start-up ${ratio('startupMs')}×   PSS ${ratio('pssMb')}×   (goal ≤ 1.1×)`,
  );
} finally {
  for (const helper of helpers.reverse()) helper.kill('SIGTERM');
  // The web processes may still be writing their caches as they end.
  rmSync(home, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
