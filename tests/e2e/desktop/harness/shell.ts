import { builtProgram } from '../../harness/builtProgram';
import { Child, start } from '../../harness/processes';
import type { DesktopSession } from './session';
import { mappedWindows, waitForMapped, type X11Window } from './x11';

/** The built program, or the one ORVANE_SHELL_PROGRAM names (an installed one). */
export function shellPath(): string {
  if (process.env.ORVANE_SHELL_PROGRAM) return process.env.ORVANE_SHELL_PROGRAM;
  return builtProgram('shell', 'orvane-chat');
}

/** One run of the real orvane-chat in a desktop session. */
export class ShellRun {
  private constructor(
    readonly session: DesktopSession,
    readonly child: Child,
  ) {}

  static start(session: DesktopSession, env: NodeJS.ProcessEnv = {}): ShellRun {
    return new ShellRun(session, start(shellPath(), [], { env: session.environment(env) }));
  }

  get pid(): number {
    return this.child.process.pid!;
  }

  mappedWindows(): Promise<X11Window[]> {
    return mappedWindows(this.session.environment(), this.pid);
  }

  /** Waits until the mapped windows are exactly those titled, in any order. */
  waitForMapped(titles: string[]): Promise<X11Window[]> {
    return waitForMapped(
      this.session.environment(),
      this.pid,
      titles,
      `; output: ${this.child.output}`,
    );
  }
}
