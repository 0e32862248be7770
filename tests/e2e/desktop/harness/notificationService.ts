import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Child, start, waitFor } from '../../harness/processes';
import type { DesktopSession } from './session';

const run = promisify(execFile);
const DAEMON = '/usr/lib/notification-daemon/notification-daemon';
// A method the service does not have: a call of it only marks a place in the monitor's printout.
const MARKER = 'OrderMarker';

/** What a program asked the notification service to show. */
export interface RaisedNotification {
  /** When the call crossed the bus, epoch milliseconds. */
  time: number;
  appName: string;
  summary: string;
  body: string;
  /** The hints' names and their text values, as dbus-monitor prints them. */
  hints: string;
}

/** dbus-monitor's printout as one block per message. */
function messages(printout: string): string[] {
  return printout.split(/^(?=method call |signal |method return |error )/m);
}

/** Whether the block is a call of the service's method `member`. */
function callOf(block: string, member: string): boolean {
  const header = block.split('\n')[0]!;
  return header.startsWith('method call ') && header.endsWith(`member=${member}`);
}

/** Reads the Notify calls out of dbus-monitor's printout. */
function parseNotifyCalls(printout: string): RaisedNotification[] {
  return messages(printout)
    .filter((block) => callOf(block, 'Notify'))
    .map((block) => {
      // The top-level arguments are indented by three spaces.
      const strings = [...block.matchAll(/^ {3}string "(.*)"$/gm)].map((match) => match[1]!);
      const [appName = '', , summary = '', body = ''] = strings;
      const time = Number(/ time=(\d+\.\d+)/.exec(block)?.[1] ?? NaN) * 1000;
      return { time, appName, summary, body, hints: block };
    });
}

/**
 * The freedesktop notification service of a private desktop: notification-daemon on its
 * session bus, and dbus-monitor reading every call made to it.
 */
export class NotificationService {
  private daemon: Child | undefined;

  private constructor(
    private readonly session: DesktopSession,
    private readonly monitor: Child,
  ) {}

  /** Listens on the bus; the service itself starts with `startDaemon`. */
  static async listen(session: DesktopSession): Promise<NotificationService> {
    const monitor = start(
      'dbus-monitor',
      ['--session', "type='method_call',interface='org.freedesktop.Notifications'"],
      { env: session.environment() },
    );
    await monitor.waitForOutput('dbus-monitor', /NameAcquired|member=Notify|^signal/m);
    return new NotificationService(session, monitor);
  }

  async startDaemon(): Promise<void> {
    this.daemon = start(DAEMON, [], { env: this.session.environment() });
    await waitFor(`notification-daemon: ${this.daemon.output}`, async () => {
      const { stdout } = await run(
        'dbus-send',
        [
          '--session',
          '--print-reply',
          '--dest=org.freedesktop.DBus',
          '/org/freedesktop/DBus',
          'org.freedesktop.DBus.NameHasOwner',
          'string:org.freedesktop.Notifications',
        ],
        { env: this.session.environment() },
      );
      return stdout.includes('boolean true') ? true : undefined;
    });
  }

  async stopDaemon(): Promise<void> {
    await this.daemon?.stop();
    this.daemon = undefined;
  }

  get daemonPid(): number | undefined {
    return this.daemon?.process.pid;
  }

  /** Every notification asked for so far, oldest first. */
  raised(): RaisedNotification[] {
    return parseNotifyCalls(this.monitor.output);
  }

  /**
   * Calls a method of the service's interface that no program calls, from outside, and waits
   * until the monitor has printed it: calls a program made before it are printed by then.
   */
  async passMarker(): Promise<void> {
    const before = this.calls(MARKER);
    await run(
      'dbus-send',
      [
        '--session',
        '--type=method_call',
        '--dest=org.freedesktop.Notifications',
        '/org/freedesktop/Notifications',
        `org.freedesktop.Notifications.${MARKER}`,
      ],
      { env: this.session.environment() },
    );
    await waitFor('the marker call on the bus', () =>
      this.calls(MARKER) > before ? true : undefined,
    );
  }

  /** How many times a program called the service's method `member` so far. */
  calls(member: string): number {
    return messages(this.monitor.output).filter((block) => callOf(block, member)).length;
  }

  async stop(): Promise<void> {
    await this.daemon?.stop();
    await this.monitor.stop();
  }
}
