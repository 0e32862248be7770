import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ShellInterface } from './bridge';

// The page-side script the desktop shell injects, run here as the shell would run it.
const SOURCE = readFileSync(
  resolve(import.meta.dirname, '../../shell/core/channel/bridge_script.js'),
  'utf8',
);
const KEY = 'k3y';

const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();
let shell: ShellInterface & { deliver(event: string, payload: unknown): void };

beforeAll(() => {
  vi.stubGlobal('reportError', vi.fn());
  // jsdom's Blob lacks arrayBuffer(), which WebKit has.
  if (!Reflect.has(Blob.prototype, 'arrayBuffer'))
    Blob.prototype.arrayBuffer = function (this: Blob) {
      return new Promise<ArrayBuffer>((done) => {
        const reader = new FileReader();
        reader.onload = () => done(reader.result as ArrayBuffer);
        reader.readAsArrayBuffer(this);
      });
    };
  window.fetch = (...args: Parameters<typeof fetch>) => fetchMock(args[0] as string, args[1]!);
  // Runs the script's text as the shell injects it, at top level.
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  (new Function(SOURCE.replace('__CHANNEL_KEY__', KEY)) as () => void)();
  shell = window.__orvane as typeof shell;
});

beforeEach(() => {
  fetchMock.mockReset();
  fetchMock.mockImplementation(async () => new Response('null', { status: 200 }));
});

function lastRequest() {
  const [url, init] = fetchMock.mock.lastCall!;
  return { url, init, headers: init.headers as Record<string, string> };
}

describe('invoke', () => {
  it('posts the arguments as JSON with the channel key', async () => {
    fetchMock.mockResolvedValueOnce(new Response('"box (linux)"', { status: 200 }));
    await expect(shell.invoke('set_unread', { count: 2 })).resolves.toBe('box (linux)');
    const { url, init, headers } = lastRequest();
    expect(url).toBe('ipc://localhost/set_unread');
    expect(init.method).toBe('POST');
    expect(init.body).toBe('{"count":2}');
    expect(headers).toEqual({ 'content-type': 'application/json', 'x-orvane-key': KEY });
  });

  it('sends an empty object when there are no arguments', async () => {
    await expect(shell.invoke('toggle_panel')).resolves.toBeNull();
    expect(lastRequest().init.body).toBe('{}');
  });

  it("rejects with the shell's failure text exactly", async () => {
    fetchMock.mockResolvedValueOnce(
      new Response('toggle_panel is not available yet', { status: 400 }),
    );
    await expect(shell.invoke('toggle_panel')).rejects.toBe('toggle_panel is not available yet');
  });

  it('keeps using the fetch it captured, so a wrapped fetch never sees the key', async () => {
    const spy = vi.fn();
    const original = Object.getOwnPropertyDescriptor(window, 'fetch')!;
    window.fetch = spy;
    await shell.invoke('device_label');
    Object.defineProperty(window, 'fetch', original);
    expect(spy).not.toHaveBeenCalled();
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});

describe('invokeRaw', () => {
  it('turns a Blob into plain bytes before sending', async () => {
    await shell.invokeRaw('save_download', new Blob([new Uint8Array([7, 8, 9])]), {
      'x-file-name': 'a.bin',
    });
    const { init, headers } = lastRequest();
    expect(init.body).toBeInstanceOf(ArrayBuffer);
    expect([...new Uint8Array(init.body as ArrayBuffer)]).toEqual([7, 8, 9]);
    expect(headers).toEqual({
      'x-file-name': 'a.bin',
      'content-type': 'application/octet-stream',
      'x-orvane-key': KEY,
    });
  });

  it('sends typed arrays as they are and refuses other bodies', async () => {
    const bytes = new Uint8Array([1]);
    await shell.invokeRaw('save_download', bytes, {});
    expect(lastRequest().init.body).toBe(bytes);
    await expect(shell.invokeRaw('save_download', new FormData() as never, {})).rejects.toThrow(
      TypeError,
    );
  });
});

describe('events', () => {
  it('delivers to the handlers of that event only, until they unlisten', async () => {
    const unread = vi.fn();
    const flash = vi.fn();
    const stopUnread = await shell.listen('unread', unread);
    await shell.listen('monitor:flash', flash);
    expect(lastRequest().url).toBe('ipc://localhost/shell.listen');

    shell.deliver('unread', 4);
    expect(unread).toHaveBeenCalledWith(4);
    expect(flash).not.toHaveBeenCalled();

    stopUnread();
    expect(lastRequest().url).toBe('ipc://localhost/shell.unlisten');
    shell.deliver('unread', 5);
    expect(unread).toHaveBeenCalledTimes(1);
  });

  it('keeps delivering when one handler throws', async () => {
    const after = vi.fn();
    await shell.listen('panel:open', () => {
      throw new Error('broken handler');
    });
    await shell.listen('panel:open', after);
    shell.deliver('panel:open', { originX: 1, originY: 2 });
    expect(after).toHaveBeenCalledWith({ originX: 1, originY: 2 });
    expect(reportError).toHaveBeenCalled();
  });

  it('does not register a handler the shell refused', async () => {
    const handler = vi.fn();
    fetchMock.mockResolvedValueOnce(
      new Response('Not allowed to call shell.listen', { status: 400 }),
    );
    await expect(shell.listen('unread', handler)).rejects.toBe('Not allowed to call shell.listen');
    shell.deliver('unread', 1);
    expect(handler).not.toHaveBeenCalled();
  });
});

it('cannot be replaced by the page', () => {
  expect(() => {
    (window as { __orvane?: unknown }).__orvane = {};
  }).toThrow();
  expect(Object.isFrozen(window.__orvane)).toBe(true);
});
