import { freePort } from '../../browser/harness/ports';
import { Child, start, waitFor } from '../../harness/processes';
import type { DesktopSession } from './session';
import { shellPath } from './shell';

// The key of an element reference in WebDriver replies.
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

interface Reply<T> {
  value: T;
}

/**
 * WebKitWebDriver driving the real orvane-chat: it starts the program itself (with
 * WEBKIT_INSPECTOR_SERVER set), and every window's webview is one window handle.
 */
export class ShellDriver {
  private constructor(
    private readonly driver: Child,
    private readonly base: string,
    private readonly sessionId: string,
  ) {}

  /** `env` adds settings for the program (WebKitWebDriver passes its own on). */
  static async start(session: DesktopSession, env: NodeJS.ProcessEnv = {}): Promise<ShellDriver> {
    const port = await freePort();
    const driver = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env: session.environment(env),
    });
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitFor(`WebKitWebDriver: ${driver.output}`, async () =>
        (await fetch(`${base}/status`)).ok ? true : undefined,
      );
      const reply = await post<{ sessionId: string }>(`${base}/session`, {
        capabilities: {
          alwaysMatch: {
            browserName: 'orvane-chat',
            'webkitgtk:browserOptions': { binary: shellPath(), args: [] },
          },
        },
      });
      return new ShellDriver(driver, base, reply.sessionId);
    } catch (failure) {
      await driver.stop();
      throw new Error(`${String(failure)}\n${driver.output}`);
    }
  }

  private url(path: string): string {
    return `${this.base}/session/${this.sessionId}${path}`;
  }

  async windowHandles(): Promise<string[]> {
    return get<string[]>(this.url('/window/handles'));
  }

  async switchTo(handle: string): Promise<void> {
    await post(this.url('/window'), { handle });
  }

  async currentUrl(): Promise<string> {
    return get<string>(this.url('/url'));
  }

  /** Switches to the window showing `url`, or a URL it matches (hidden windows have handles too). */
  async switchToPage(url: string | RegExp): Promise<void> {
    const shows = (current: string) =>
      typeof url === 'string' ? current === url : url.test(current);
    await waitFor(`a window showing ${String(url)}`, async () => {
      for (const handle of await this.windowHandles()) {
        await this.switchTo(handle);
        if (shows(await this.currentUrl())) return true;
      }
      return undefined;
    });
  }

  async execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return post<T>(this.url('/execute/sync'), { script, args });
  }

  async executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return post<T>(this.url('/execute/async'), { script, args });
  }

  /** The first element matching the CSS selector, once the page shows one. */
  private async element(selector: string): Promise<string> {
    const found = await waitFor(`an element ${selector}`, () =>
      post<Record<string, string>>(this.url('/element'), {
        using: 'css selector',
        value: selector,
      }),
    );
    return found[ELEMENT_KEY]!;
  }

  /** Types into the element as the keyboard does. */
  async type(selector: string, text: string): Promise<void> {
    await post(this.url(`/element/${await this.element(selector)}/value`), { text });
  }

  /** A PNG of the element as the page draws it now. */
  async screenshot(selector: string): Promise<Buffer> {
    const id = await this.element(selector);
    return Buffer.from(await get<string>(this.url(`/element/${id}/screenshot`)), 'base64');
  }

  async click(selector: string): Promise<void> {
    await post(this.url(`/element/${await this.element(selector)}/click`), {});
  }

  async stop(): Promise<void> {
    await fetch(this.url(''), { method: 'DELETE' }).catch(() => undefined);
    await this.driver.stop();
  }
}

async function get<T>(url: string): Promise<T> {
  return unwrap<T>(await fetch(url));
}

async function post<T>(url: string, body: unknown): Promise<T> {
  return unwrap<T>(
    await fetch(url, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    }),
  );
}

async function unwrap<T>(response: Response): Promise<T> {
  const text = await response.text();
  if (!response.ok) throw new Error(`WebDriver ${response.status}: ${text}`);
  return (JSON.parse(text) as Reply<T>).value;
}
