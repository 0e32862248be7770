import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ShellInterface } from './bridge';

type Bridge = typeof import('./bridge');

/** A stand-in for the shell's injected interface whose subscriptions resolve on demand. */
function fakeShell() {
  const pendingListens: Array<() => void> = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  const unsubscribed: string[] = [];
  const shell = {
    invoke: vi.fn(async (command: string) => (command === 'device_label' ? 'box (linux)' : null)),
    invokeRaw: vi.fn(async () => '/home/u/Downloads/a b.txt'),
    listen: vi.fn(
      (event: string, handler: (payload: unknown) => void) =>
        new Promise<() => void>((resolve) => {
          pendingListens.push(() => {
            handlers.set(event, handler);
            resolve(() => {
              handlers.delete(event);
              unsubscribed.push(event);
            });
          });
        }),
    ),
  } satisfies ShellInterface;
  const confirmAll = async () => {
    await act(async () => {
      while (pendingListens.length) pendingListens.shift()!();
    });
  };
  const emit = (event: string, payload: unknown) => act(() => handlers.get(event)?.(payload));
  return { shell, confirmAll, emit, handlers, unsubscribed };
}

async function loadBridge(shell?: ShellInterface): Promise<Bridge> {
  vi.resetModules();
  if (shell) window.__orvane = shell;
  else delete window.__orvane;
  return import('./bridge');
}

afterEach(() => {
  delete window.__orvane;
});

describe('outside the desktop', () => {
  let bridge: Bridge;
  const fetchSpy = vi.fn();
  beforeEach(async () => {
    vi.stubGlobal('fetch', fetchSpy);
    bridge = await loadBridge();
  });
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['togglePanel', () => bridge.bridge.togglePanel()],
    ['hidePanel', () => bridge.bridge.hidePanel()],
    ['dockBubble', () => bridge.bridge.dockBubble()],
    ['setPanelExpanded', () => bridge.bridge.setPanelExpanded(true)],
    ['resizePanel', () => bridge.bridge.resizePanel(400, 600, true, false, true)],
    ['setUnread', () => bridge.bridge.setUnread(3)],
    ['setMonitoring', () => bridge.bridge.setMonitoring(true)],
    ['flashIndicator', () => bridge.bridge.flashIndicator()],
    ['openExternal', () => bridge.bridge.openExternal('https://example.com')],
    ['startDragging', () => bridge.bridge.startDragging()],
  ])('%s resolves with nothing and sends nothing', async (_name, call) => {
    await expect(call()).resolves.toBeUndefined();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('answers the device label and activity with their defaults', async () => {
    expect(bridge.isDesktop).toBe(false);
    await expect(bridge.bridge.deviceLabel()).resolves.toBe('web');
    await expect(bridge.bridge.collectActivity()).resolves.toBeNull();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('fails the desktop-only operations', async () => {
    await expect(bridge.bridge.saveDownload(new Uint8Array([1]), 'a.txt')).rejects.toThrow(
      'saveDownload is only available in the desktop app',
    );
    await expect(bridge.bridge.revealInFolder('/tmp/a')).rejects.toThrow('revealInFolder');
  });

  it('gives an unsubscribe that can be called safely', async () => {
    const stop = await bridge.bridge.on('unread', () => {});
    expect(() => stop()).not.toThrow();
  });

  it('keeps the panel-open flag true', () => {
    expect(bridge.isPanelOpen()).toBe(true);
    bridge.setPanelOpen(false);
    expect(bridge.isPanelOpen()).toBe(true);
  });
});

describe('in the desktop', () => {
  let fake: ReturnType<typeof fakeShell>;
  let bridge: Bridge;
  beforeEach(async () => {
    fake = fakeShell();
    bridge = await loadBridge(fake.shell);
  });

  it.each<[string, (b: Bridge['bridge']) => Promise<unknown>, string, unknown]>([
    ['togglePanel', (b) => b.togglePanel(), 'toggle_panel', undefined],
    ['hidePanel', (b) => b.hidePanel(), 'hide_panel', undefined],
    ['dockBubble', (b) => b.dockBubble(), 'dock_bubble', undefined],
    [
      'setPanelExpanded',
      (b) => b.setPanelExpanded(false),
      'set_panel_expanded',
      { expanded: false },
    ],
    [
      'resizePanel',
      (b) => b.resizePanel(500, 640, true, false, true),
      'resize_panel',
      { width: 500, height: 640, fromLeft: true, fromTop: false, done: true },
    ],
    ['setUnread', (b) => b.setUnread(0), 'set_unread', { count: 0 }],
    ['setMonitoring', (b) => b.setMonitoring(true), 'set_monitoring', { active: true }],
    ['flashIndicator', (b) => b.flashIndicator(), 'flash_indicator', undefined],
    [
      'openExternal',
      (b) => b.openExternal('https://x.test/'),
      'shell.open_url',
      { url: 'https://x.test/' },
    ],
    ['startDragging', (b) => b.startDragging(), 'shell.start_dragging', undefined],
    [
      'revealInFolder',
      (b) => b.revealInFolder('/tmp/a b'),
      'shell.reveal',
      { paths: ['/tmp/a b'] },
    ],
    [
      'revealInFolder list',
      (b) => b.revealInFolder(['/a', '/b']),
      'shell.reveal',
      { paths: ['/a', '/b'] },
    ],
  ])('%s sends its command', async (_name, call, command, args) => {
    await expect(call(bridge.bridge)).resolves.toBeUndefined();
    expect(fake.shell.invoke).toHaveBeenCalledWith(command, args);
  });

  it('passes command failures on as they are', async () => {
    fake.shell.invoke.mockRejectedValueOnce("window 'panel' not found");
    await expect(bridge.bridge.hidePanel()).rejects.toBe("window 'panel' not found");
  });

  it('sends a download as raw bytes with its name encoded as a URI component', async () => {
    const bytes = new Uint8Array([1, 2, 3]);
    await expect(bridge.bridge.saveDownload(bytes, "Q3 report (final)! ü/é*~'.pdf")).resolves.toBe(
      '/home/u/Downloads/a b.txt',
    );
    expect(fake.shell.invokeRaw).toHaveBeenCalledWith('save_download', bytes, {
      'x-file-name': "Q3%20report%20(final)!%20%C3%BC%2F%C3%A9*~'.pdf",
    });
  });

  it('returns the device label from the shell', async () => {
    await expect(bridge.bridge.deviceLabel()).resolves.toBe('box (linux)');
  });

  it('starts with the panel closed and follows the setter', () => {
    expect(bridge.isDesktop).toBe(true);
    expect(bridge.isPanelOpen()).toBe(false);
    bridge.setPanelOpen(true);
    expect(bridge.isPanelOpen()).toBe(true);
  });

  describe('useDesktopEvent', () => {
    function Listener({
      event,
      onEvent,
    }: {
      event: 'unread' | 'monitor:flash';
      onEvent: (p: unknown) => void;
    }) {
      bridge.useDesktopEvent(event, onEvent);
      return null;
    }

    it('calls the latest handler without subscribing again', async () => {
      const first = vi.fn();
      const second = vi.fn();
      const view = render(<Listener event="unread" onEvent={first} />);
      await fake.confirmAll();
      view.rerender(<Listener event="unread" onEvent={second} />);
      fake.emit('unread', 7);
      expect(first).not.toHaveBeenCalled();
      expect(second).toHaveBeenCalledWith(7);
      expect(fake.shell.listen).toHaveBeenCalledTimes(1);
    });

    it('subscribes again only when the event name changes', async () => {
      const handler = vi.fn();
      const view = render(<Listener event="unread" onEvent={handler} />);
      await fake.confirmAll();
      view.rerender(<Listener event="monitor:flash" onEvent={handler} />);
      await fake.confirmAll();
      expect(fake.unsubscribed).toEqual(['unread']);
      expect(fake.shell.listen).toHaveBeenLastCalledWith('monitor:flash', expect.any(Function));
      fake.emit('monitor:flash', null);
      expect(handler).toHaveBeenCalledWith(null);
    });

    it('ends a subscription confirmed after unmount at once', async () => {
      const handler = vi.fn();
      const view = render(<Listener event="unread" onEvent={handler} />);
      view.unmount();
      await fake.confirmAll();
      expect(fake.unsubscribed).toEqual(['unread']);
      expect(fake.handlers.size).toBe(0);
      expect(handler).not.toHaveBeenCalled();
    });

    it('unsubscribes on unmount', async () => {
      const view = render(<Listener event="unread" onEvent={vi.fn()} />);
      await fake.confirmAll();
      view.unmount();
      expect(fake.unsubscribed).toEqual(['unread']);
    });
  });
});
