import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Child, start, waitFor } from '../../harness/processes';
import { rootProperty } from './x11';

const BUS_CONFIG = join(import.meta.dirname, 'session-bus.conf');

/**
 * A private desktop: Xvfb on a display number of its own choice, openbox, a private
 * session bus and fresh XDG folders. Nothing of the machine's own session is touched.
 */
export class DesktopSession {
  readonly home = mkdtempSync(join(tmpdir(), 'orvane-desktop-'));
  private children: Child[] = [];
  private env: NodeJS.ProcessEnv = {};

  static async start(): Promise<DesktopSession> {
    const session = new DesktopSession();
    try {
      await session.startAll();
    } catch (failure) {
      await session.dispose();
      throw failure;
    }
    return session;
  }

  get configDir(): string {
    return join(this.home, 'config', 'solutions.orvane.chat');
  }

  /** The environment for programs that run in this desktop. */
  environment(extra: NodeJS.ProcessEnv = {}): NodeJS.ProcessEnv {
    return { ...this.env, ...extra };
  }

  private async startAll(): Promise<void> {
    const folders = ['config', 'data', 'cache', 'runtime'].map((name) => join(this.home, name));
    for (const folder of folders) mkdirSync(folder, { recursive: true });
    chmodSync(join(this.home, 'runtime'), 0o700);
    const display = await this.startXvfb();
    const busAddress = await this.startBus();
    this.env = {
      PATH: process.env.PATH,
      HOME: this.home,
      LANG: 'C.UTF-8',
      DISPLAY: display,
      DBUS_SESSION_BUS_ADDRESS: busAddress,
      XDG_CONFIG_HOME: join(this.home, 'config'),
      XDG_DATA_HOME: join(this.home, 'data'),
      XDG_CACHE_HOME: join(this.home, 'cache'),
      XDG_RUNTIME_DIR: join(this.home, 'runtime'),
      NO_AT_BRIDGE: '1',
    };
    this.children.push(start('openbox', [], { env: this.env }));
    // The window manager is up once it names itself on the root window.
    await waitFor('openbox', async () =>
      (await rootProperty(this.env, '_NET_SUPPORTING_WM_CHECK')) ? true : undefined,
    );
  }

  private startXvfb(): Promise<string> {
    const child = spawn(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-noreset', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
    );
    this.children.push(new Child(child));
    return new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 20_000);
      child.stdio[3]!.on('data', (chunk: Buffer) => {
        text += chunk.toString();
        if (text.includes('\n')) {
          clearTimeout(timer);
          resolve(`:${text.trim()}`);
        }
      });
      child.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
    });
  }

  private async startBus(): Promise<string> {
    const bus = start(
      'dbus-daemon',
      [`--config-file=${BUS_CONFIG}`, '--nofork', '--print-address'],
      {
        env: { PATH: process.env.PATH },
      },
    );
    this.children.push(bus);
    const [, address] = await bus.waitForOutput('the session bus', /^(unix:\S+)$/m);
    return address!;
  }

  async dispose(): Promise<void> {
    for (const child of this.children.reverse()) await child.stop();
    this.children = [];
    rmSync(this.home, { recursive: true, force: true });
  }
}
