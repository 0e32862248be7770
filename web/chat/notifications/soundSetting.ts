import { useSyncExternalStore } from 'react';
import { isSoundId, type SoundId } from './messageSounds';

export interface SoundSetting {
  soundId: SoundId;
  /** 0 to 1. */
  volume: number;
}

/** Who made a change: the person on this device, or the account's record taken over. */
export type SoundOrigin = 'local' | 'account';

export type SoundListener = (setting: SoundSetting, origin: SoundOrigin) => void;

export const SOUND_SETTING_KEY = 'orvane-chat-notification-sound';
export const DEFAULT_SOUND: SoundSetting = { soundId: 'chime', volume: 0.6 };

/** A volume that is a number, held to 0..1; anything else gives the default. */
export function soundVolume(value: unknown): number {
  if (typeof value !== 'number' || Number.isNaN(value)) return DEFAULT_SOUND.volume;
  return Math.min(1, Math.max(0, value));
}

/** The stored JSON as a setting; whatever cannot be used falls back to the defaults. */
export function parseSoundSetting(stored: string | null): SoundSetting {
  if (stored === null) return DEFAULT_SOUND;
  let value: unknown;
  try {
    value = JSON.parse(stored);
  } catch {
    return DEFAULT_SOUND;
  }
  const record =
    typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  return {
    soundId: isSoundId(record.soundId) ? record.soundId : DEFAULT_SOUND.soundId,
    volume: soundVolume(record.volume),
  };
}

function readStored(storage: () => Storage): string | null {
  try {
    return storage().getItem(SOUND_SETTING_KEY);
  } catch {
    return null;
  }
}

/** The message sound setting: read once, then held in memory and told to subscribers. */
export function createSoundSettingStore(storage: () => Storage = () => localStorage) {
  let current: SoundSetting | undefined;
  const listeners = new Set<SoundListener>();
  const get = (): SoundSetting => (current ??= parseSoundSetting(readStored(storage)));

  return {
    get,
    set: (setting: SoundSetting, origin: SoundOrigin): void => {
      current = { soundId: setting.soundId, volume: soundVolume(setting.volume) };
      try {
        storage().setItem(SOUND_SETTING_KEY, JSON.stringify(current));
      } catch {
        // The choice still holds for this run.
      }
      for (const listener of [...listeners]) listener(current, origin);
    },
    subscribe: (listener: SoundListener): (() => void) => {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export type SoundSettingStore = ReturnType<typeof createSoundSettingStore>;

/** The app's one sound setting. */
export const soundSetting = createSoundSettingStore();

export function useSoundSetting(): SoundSetting {
  return useSyncExternalStore(soundSetting.subscribe, soundSetting.get);
}
