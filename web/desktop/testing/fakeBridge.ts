import { useEffect, useRef } from 'react';
import { vi } from 'vitest';
import type { ActivityRecord, TrayMenu } from '../bridge';

// Stands in for './bridge' (through vi.mock) as the desktop shell would answer it.
type Handler = (payload: unknown) => void;

const listeners = new Map<string, Set<Handler>>();
let panelOpen = false;
let confirmSubscriptions: Promise<void> = Promise.resolve();

export const isDesktop = true;

export function isPanelOpen(): boolean {
  return panelOpen;
}

export const setPanelOpen = vi.fn((open: boolean) => {
  panelOpen = open;
});

const command = () => vi.fn((..._args: unknown[]): Promise<void> => Promise.resolve());

export const bridge = {
  togglePanel: command(),
  hidePanel: command(),
  dockBubble: command(),
  setPanelExpanded: command(),
  resizePanel: command(),
  openExternal: command(),
  startDragging: command(),
  setMonitoring: command(),
  flashIndicator: command(),
  chooseTrayEntry: command(),
  trayMenu: vi.fn((): Promise<TrayMenu | null> => Promise.resolve(null)),
  deviceLabel: vi.fn((): Promise<string> => Promise.resolve('desk-7 (linux)')),
  collectActivity: vi.fn((): Promise<ActivityRecord | null> =>
    Promise.resolve({ activeApp: 'mail', windowTitle: 'Inbox', idleSeconds: 3 }),
  ),
  notificationPermissionGranted: vi.fn((): Promise<boolean> => Promise.resolve(false)),
  on: vi.fn(async (event: string, handler: Handler) => {
    await confirmSubscriptions;
    const handlers = listeners.get(event) ?? new Set<Handler>();
    listeners.set(event, handlers);
    handlers.add(handler);
    return () => {
      handlers.delete(handler);
    };
  }),
};

export function useDesktopEvent(event: string, handler: Handler): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let mounted = true;
    void bridge
      .on(event, (payload) => latest.current(payload))
      .then((stop) => {
        if (mounted) unsubscribe = stop;
        else stop();
      });
    return () => {
      mounted = false;
      unsubscribe?.();
    };
  }, [event]);
}

/** Delivers a shell event to this window's subscribers. */
export function emit(event: string, payload: unknown): void {
  for (const handler of [...(listeners.get(event) ?? [])]) handler(payload);
}

export function subscriberCount(event: string): number {
  return listeners.get(event)?.size ?? 0;
}

/** Holds every `on` call unconfirmed until the returned release is called. */
export function holdSubscriptions(): () => void {
  let release = () => {};
  confirmSubscriptions = new Promise((resolve) => {
    release = resolve;
  });
  return release;
}

export function resetFakeBridge(): void {
  listeners.clear();
  panelOpen = false;
  confirmSubscriptions = Promise.resolve();
  setPanelOpen.mockClear();
  Object.values(bridge).forEach((operation) => operation.mockClear());
  bridge.notificationPermissionGranted.mockResolvedValue(false);
}
