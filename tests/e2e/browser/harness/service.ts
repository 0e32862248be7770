import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const REPO = resolve(import.meta.dirname, '../../../..');
const START_TIMEOUT_MS = 20_000;

export function devserverPath(): string {
  return join(REPO, process.env.ORVANE_BUILD_DIR ?? 'build', 'server', 'orvane-devserver');
}

export interface ServiceOptions {
  port: number;
  /** Origins of the pages that call the service. */
  allowOrigins: string[];
}

/** orvane-devserver with a fresh data folder and the demo seed. */
export class Service {
  readonly dataDir = mkdtempSync(join(tmpdir(), 'orvane-e2e-data-'));
  private process: ChildProcess | null = null;
  private log = '';

  constructor(private readonly options: ServiceOptions) {}

  get url(): string {
    return `http://localhost:${this.options.port}`;
  }

  get outbox(): string {
    return join(this.dataDir, 'outbox.jsonl');
  }

  async start(): Promise<void> {
    const args = ['--port', String(this.options.port), '--data-dir', this.dataDir];
    args.push('--seed', 'demo');
    for (const origin of this.options.allowOrigins) args.push('--allow-origin', origin);
    const child = spawn(devserverPath(), args, { stdio: ['ignore', 'pipe', 'pipe'] });
    this.process = child;
    this.log = '';
    await new Promise<void>((ready, fail) => {
      const timer = setTimeout(
        () => fail(new Error(`orvane-devserver did not start:\n${this.log}`)),
        START_TIMEOUT_MS,
      );
      const onOutput = (chunk: Buffer) => {
        this.log += chunk.toString();
        if (/listening on http:\/\/\S+:\d+/.test(this.log)) {
          clearTimeout(timer);
          ready();
        }
      };
      child.stdout.on('data', onOutput);
      child.stderr.on('data', onOutput);
      child.once('error', (error) => {
        clearTimeout(timer);
        fail(error);
      });
      child.once('exit', (code) => {
        clearTimeout(timer);
        fail(new Error(`orvane-devserver exited with ${code}:\n${this.log}`));
      });
    });
  }

  /** Stops the process and waits for it to be gone; the data folder stays. */
  async stop(): Promise<void> {
    const child = this.process;
    this.process = null;
    if (child === null || child.exitCode !== null) return;
    const exited = new Promise((done) => child.once('exit', done));
    child.kill('SIGTERM');
    const forced = setTimeout(() => child.kill('SIGKILL'), 5_000);
    await exited;
    clearTimeout(forced);
  }

  async dispose(): Promise<void> {
    await this.stop();
    rmSync(this.dataDir, { recursive: true, force: true });
  }
}
