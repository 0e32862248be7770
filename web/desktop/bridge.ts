import { useEffect, useRef } from 'react';

/** The interface the desktop shell injects into each of its pages before they load. */
export interface ShellInterface {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  invokeRaw(
    command: string,
    bytes: ArrayBuffer | ArrayBufferView | Blob,
    headers: Record<string, string>,
  ): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  /** The chat service's origin the shell is set to talk to. */
  readonly serviceUrl?: string;
}

declare global {
  interface Window {
    __orvane?: ShellInterface;
  }
}

/** The shell's events and what each carries. */
export interface DesktopEvents {
  unread: number;
  'panel:open': { originX: number; originY: number };
  'panel:close': null;
  'monitor:flash': null;
  /** Whether the bubble may draw its effects: false while nobody can see it. */
  'bubble:motion': boolean;
  /** A step of a drag of files from another program; see nativeFileDrops. */
  'file-drag': unknown;
  /** Pictures or files pasted from the clipboard; see nativeClipboardFiles. */
  'clipboard-files': unknown;
  /** The context menu's "Save Image to Downloads" on a picture; see contextImage. */
  'save-image': null;
}
export type DesktopEventName = keyof DesktopEvents;

export interface ActivityRecord {
  activeApp: string | null;
  windowTitle: string | null;
  idleSeconds: number;
}

/** The tray menu's state, for pages that offer its entries where no tray shows them. */
export interface TrayMenu {
  trayShown: boolean;
  bubble: boolean;
  autostart: boolean;
}
export type TrayEntryId = 'bubble' | 'autostart' | 'quit';

export type Unsubscribe = () => void;

// Decided once, when the page loads: the shell's interface is there before any page script.
const shell: ShellInterface | undefined =
  typeof window === 'undefined' ? undefined : window.__orvane;

/** True inside the desktop shell. */
export const isDesktop = shell !== undefined;

function command(name: string, args?: Record<string, unknown>): Promise<void> {
  if (!shell) return Promise.resolve();
  return shell.invoke(name, args).then(() => undefined);
}

function desktopOnly(operation: string): Promise<never> {
  return Promise.reject(new Error(`${operation} is only available in the desktop app`));
}

/** Shell commands and events, with harmless answers outside the desktop. */
export const bridge = {
  togglePanel: (): Promise<void> => command('toggle_panel'),
  hidePanel: (): Promise<void> => command('hide_panel'),
  dockBubble: (): Promise<void> => command('dock_bubble'),
  setPanelExpanded: (expanded: boolean): Promise<void> =>
    command('set_panel_expanded', { expanded }),
  resizePanel: (
    width: number,
    height: number,
    fromLeft: boolean,
    fromTop: boolean,
    done: boolean,
  ): Promise<void> => command('resize_panel', { width, height, fromLeft, fromTop, done }),
  setUnread: (count: number): Promise<void> => command('set_unread', { count }),

  /** Saves the bytes under the name in the Downloads folder; resolves with the full path. */
  async saveDownload(bytes: ArrayBuffer | ArrayBufferView | Blob, name: string): Promise<string> {
    if (!shell) return desktopOnly('saveDownload');
    const path = await shell.invokeRaw('save_download', bytes, {
      'x-file-name': encodeURIComponent(name),
    });
    return path as string;
  },

  trayMenu: async (): Promise<TrayMenu | null> => {
    if (!shell) return null;
    return (await shell.invoke('tray_menu')) as TrayMenu;
  },
  chooseTrayEntry: (id: TrayEntryId, checked: boolean): Promise<void> =>
    command('choose_tray_entry', { id, checked }),

  revealInFolder(path: string | string[]): Promise<void> {
    if (!shell) return desktopOnly('revealInFolder');
    return command('shell.reveal', { paths: Array.isArray(path) ? path : [path] });
  },

  async deviceLabel(): Promise<string> {
    if (!shell) return 'web';
    return (await shell.invoke('device_label')) as string;
  },

  async collectActivity(): Promise<ActivityRecord | null> {
    if (!shell) return null;
    return (await shell.invoke('collect_activity')) as ActivityRecord;
  },

  setMonitoring: (active: boolean): Promise<void> => command('set_monitoring', { active }),
  flashIndicator: (): Promise<void> => command('flash_indicator'),
  /** Opens an http or https address in the user's browser. */
  openExternal: (url: string): Promise<void> => command('shell.open_url', { url }),
  /** The shell's own answer to whether notifications may be shown; it never asks the person. */
  async notificationPermissionGranted(): Promise<boolean> {
    if (!shell) return false;
    return (await shell.invoke('shell.notification_permission_granted')) === true;
  },
  /** Starts an OS drag of the page's own window. */
  startDragging: (): Promise<void> => command('shell.start_dragging'),

  /** Follows an event addressed to this page's window; resolves with the way to stop. */
  on<E extends DesktopEventName>(
    event: E,
    handler: (payload: DesktopEvents[E]) => void,
  ): Promise<Unsubscribe> {
    if (!shell) return Promise.resolve(() => {});
    return shell.listen(event, (payload) => handler(payload as DesktopEvents[E]));
  },
};

// Outside the desktop the user always sees the conversation, so the flag stays true.
let panelOpen = !isDesktop;

/** Whether the user can see the chat: the desktop panel is open, or this is not the desktop. */
export function isPanelOpen(): boolean {
  return panelOpen;
}

export function setPanelOpen(open: boolean): void {
  if (isDesktop) panelOpen = open;
}

/**
 * Calls the element's latest handler for each `event` while it is mounted. Resubscribes only
 * when the event name changes; a subscription confirmed after unmount is ended at once.
 */
export function useDesktopEvent<E extends DesktopEventName>(
  event: E,
  handler: (payload: DesktopEvents[E]) => void,
): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });

  useEffect(() => {
    let mounted = true;
    let unsubscribe: Unsubscribe | undefined;
    bridge
      .on(event, (payload) => {
        if (mounted) latest.current(payload);
      })
      .then(
        (stop) => {
          if (mounted) unsubscribe = stop;
          else stop();
        },
        (error: unknown) => console.error(`listening to ${event} failed`, error),
      );
    return () => {
      mounted = false;
      unsubscribe?.();
    };
  }, [event]);
}
