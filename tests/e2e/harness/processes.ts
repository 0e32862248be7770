import { spawn, type ChildProcess, type SpawnOptions } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';

/** A child process whose output is kept for failure messages. */
export class Child {
  output = '';
  readonly exited: Promise<number | null>;

  constructor(readonly process: ChildProcess) {
    process.stdout?.on('data', (chunk: Buffer) => (this.output += chunk.toString()));
    process.stderr?.on('data', (chunk: Buffer) => (this.output += chunk.toString()));
    this.exited = new Promise((done) => {
      process.once('exit', (code, signal) => done(signal === null ? code : null));
      process.once('error', (error) => {
        this.output += String(error);
        done(null);
      });
    });
  }

  get running(): boolean {
    return this.process.exitCode === null && this.process.signalCode === null;
  }

  /**
   * Waits until the output matches `pattern`; fails as soon as the process exits, or after
   * `timeoutMs`, with the output so far.
   */
  waitForOutput(what: string, pattern: RegExp, timeoutMs = 20_000): Promise<RegExpMatchArray> {
    return new Promise((ready, fail) => {
      const check = () => {
        const match = this.output.match(pattern);
        if (match === null) return false;
        finish();
        ready(match);
        return true;
      };
      const timer = setTimeout(() => {
        finish();
        fail(new Error(`${what} did not start within ${timeoutMs} ms:\n${this.output}`));
      }, timeoutMs);
      const onData = () => void check();
      const finish = () => {
        clearTimeout(timer);
        this.process.stdout?.off('data', onData);
        this.process.stderr?.off('data', onData);
      };
      if (check()) return;
      this.process.stdout?.on('data', onData);
      this.process.stderr?.on('data', onData);
      void this.exited.then((code) => {
        if (check()) return;
        finish();
        fail(new Error(`${what} exited with ${code} before it started:\n${this.output}`));
      });
    });
  }

  /** Sends the signal and waits for the exit; a process that hangs is killed after 10 s. */
  async stop(signal: NodeJS.Signals = 'SIGTERM'): Promise<number | null> {
    if (!this.running) return this.exited;
    this.process.kill(signal);
    const forced = setTimeout(() => this.process.kill('SIGKILL'), 10_000);
    const code = await this.exited;
    clearTimeout(forced);
    return code;
  }
}

export function start(command: string, args: string[], options: SpawnOptions): Child {
  return new Child(spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options }));
}

/** Polls until `probe` returns a value other than undefined, or fails after `timeoutMs`. */
export async function waitFor<T>(
  what: string,
  probe: () => Promise<T | undefined> | T | undefined,
  timeoutMs = 30_000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(
        `timed out waiting for ${what}${lastError instanceof Error ? `: ${lastError.message}` : ''}`,
      );
    }
    await sleep(100);
  }
}
