import { reportFailure } from '../../core/reportFailure';
import { isSoundId } from './messageSounds';
import { soundVolume, type SoundSetting, type SoundSettingStore } from './soundSetting';

// Changes made in a row (a dragged slider) go out as one save.
export const SAVE_DELAY_MS = 600;

/** The account fields that hold the message sound. */
export interface AccountSound {
  chatSound: string | null;
  chatSoundVolume: number | null;
}

export interface AccountSoundSyncDeps {
  store: SoundSettingStore;
  save: (setting: SoundSetting) => Promise<unknown>;
}

/**
 * Keeps the device's sound setting and the account's in step while someone is signed in:
 * a known sound in the account wins at start, otherwise the device's goes up; every change
 * made here is saved 600 ms after the last one. Returns the way to stop.
 */
export function startAccountSoundSync(
  account: AccountSound,
  { store, save }: AccountSoundSyncDeps,
): () => void {
  const send = (setting: SoundSetting) => {
    // The next change on this device saves again; until then the failure is only logged.
    save(setting).catch(reportFailure('Saving the message sound'));
  };
  if (isSoundId(account.chatSound)) {
    store.set(
      {
        soundId: account.chatSound,
        volume: account.chatSoundVolume === null ? 0.6 : soundVolume(account.chatSoundVolume),
      },
      'account',
    );
  } else {
    send(store.get());
  }

  let timer: ReturnType<typeof setTimeout> | undefined;
  const unsubscribe = store.subscribe((_setting, origin) => {
    if (origin !== 'local') return;
    clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      send(store.get());
    }, SAVE_DELAY_MS);
  });
  return () => {
    unsubscribe();
    clearTimeout(timer);
  };
}
