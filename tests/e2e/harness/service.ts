import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { builtProgram } from './builtProgram';
import { type Child, start } from './processes';

export function devserverPath(): string {
  return builtProgram('server', 'orvane-devserver');
}

/** Where a running service answers, and the outbox file it writes its sign-in mails to. */
export interface ServiceEndpoint {
  readonly url: string;
  readonly outbox: string;
}

export interface ServiceOptions {
  port: number;
  /** Origins of the pages that call the service. */
  allowOrigins: string[];
}

/** orvane-devserver with a fresh data folder and the demo seed. */
export class Service implements ServiceEndpoint {
  readonly dataDir = mkdtempSync(join(tmpdir(), 'orvane-e2e-data-'));
  private child: Child | null = null;

  constructor(private readonly options: ServiceOptions) {}

  get url(): string {
    return `http://localhost:${this.options.port}`;
  }

  /** The process id while it runs, for measurements of the process. */
  get pid(): number | undefined {
    return this.child?.process.pid;
  }

  get outbox(): string {
    return join(this.dataDir, 'outbox.jsonl');
  }

  /** Starts the process and waits until it listens; a failed start leaves nothing running. */
  async start(): Promise<void> {
    const args = ['--port', String(this.options.port), '--data-dir', this.dataDir];
    args.push('--seed', 'demo');
    for (const origin of this.options.allowOrigins) args.push('--allow-origin', origin);
    const child = start(devserverPath(), args, {});
    this.child = child;
    try {
      await child.waitForOutput('orvane-devserver', /listening on http:\/\/\S+:\d+/);
    } catch (failure) {
      await this.stop();
      throw failure;
    }
  }

  /** Stops the process and waits for it to be gone; the data folder stays. */
  async stop(): Promise<void> {
    const child = this.child;
    this.child = null;
    await child?.stop();
  }

  async dispose(): Promise<void> {
    await this.stop();
    rmSync(this.dataDir, { recursive: true, force: true });
  }
}
