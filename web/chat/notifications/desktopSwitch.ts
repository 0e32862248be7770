import { useSyncExternalStore } from 'react';

export const DESKTOP_SWITCH_KEY = 'orvane-chat-desktop-notifications';

function readSwitch(storage: () => Storage): boolean {
  try {
    return storage().getItem(DESKTOP_SWITCH_KEY) !== 'off';
  } catch {
    return true;
  }
}

/** The desktop-notification switch: on unless stored as `off`; read once, then held. */
export function createDesktopSwitch(storage: () => Storage = () => localStorage) {
  let on: boolean | undefined;
  const listeners = new Set<() => void>();
  const isOn = (): boolean => (on ??= readSwitch(storage));

  return {
    isOn,
    set: (value: boolean): void => {
      on = value;
      try {
        storage().setItem(DESKTOP_SWITCH_KEY, value ? 'on' : 'off');
      } catch {
        // The choice still holds for this run.
      }
      for (const listener of [...listeners]) listener();
    },
    subscribe: (listener: () => void): (() => void) => {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/** The app's one switch. */
export const desktopSwitch = createDesktopSwitch();

export function useDesktopNotificationsOn(): boolean {
  return useSyncExternalStore(desktopSwitch.subscribe, desktopSwitch.isOn);
}
