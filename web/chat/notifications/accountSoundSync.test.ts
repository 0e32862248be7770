import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SAVE_DELAY_MS, startAccountSoundSync, type AccountSound } from './accountSoundSync';
import { createSoundSettingStore, SOUND_SETTING_KEY, type SoundSetting } from './soundSetting';

let save: ReturnType<typeof vi.fn<(setting: SoundSetting) => Promise<unknown>>>;

function start(account: AccountSound) {
  localStorage.setItem(SOUND_SETTING_KEY, '{"soundId":"pop","volume":0.3}');
  const store = createSoundSettingStore();
  const stop = startAccountSoundSync(account, { store, save });
  return { store, stop };
}

beforeEach(() => {
  vi.useFakeTimers();
  save = vi.fn(async () => undefined);
});
afterEach(() => vi.useRealTimers());

describe('keeping the message sound in the account', () => {
  it.each([
    [
      'a known sound with its volume is taken over',
      { chatSound: 'bloom', chatSoundVolume: 0.2 },
      { soundId: 'bloom', volume: 0.2 },
    ],
    [
      'a known sound without a volume gets 0.6',
      { chatSound: 'ding', chatSoundVolume: null },
      { soundId: 'ding', volume: 0.6 },
    ],
    [
      'the silent sound is a known sound',
      { chatSound: 'none', chatSoundVolume: 1 },
      { soundId: 'none', volume: 1 },
    ],
  ])('%s and nothing is sent', (_case, account, setting) => {
    const { store } = start(account);
    expect(store.get()).toEqual(setting);
    vi.runAllTimers();
    expect(save).not.toHaveBeenCalled();
  });

  it.each([
    ['an unknown sound', { chatSound: 'siren', chatSoundVolume: 0.9 }],
    ['no sound', { chatSound: null, chatSoundVolume: null }],
  ])("sends the device's own choice for %s", (_case, account) => {
    const { store } = start(account);
    expect(store.get()).toEqual({ soundId: 'pop', volume: 0.3 });
    expect(save).toHaveBeenCalledExactlyOnceWith({ soundId: 'pop', volume: 0.3 });
  });

  it('sends a burst of changes made here once, 600 ms after the last', () => {
    const { store } = start({ chatSound: 'chime', chatSoundVolume: 0.5 });
    for (let step = 1; step <= 10; step++) {
      store.set({ soundId: 'chime', volume: step / 20 }, 'local');
      vi.advanceTimersByTime(50);
    }
    vi.advanceTimersByTime(SAVE_DELAY_MS - 51);
    expect(save).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(save).toHaveBeenCalledExactlyOnceWith({ soundId: 'chime', volume: 0.5 });
  });

  it('never sends changes taken from the account, and a failed save is quiet', async () => {
    save.mockRejectedValue(new Error('offline'));
    const { store } = start({ chatSound: 'chime', chatSoundVolume: 0.5 });
    store.set({ soundId: 'glass', volume: 1 }, 'account');
    vi.runAllTimers();
    expect(save).not.toHaveBeenCalled();
    store.set({ soundId: 'glass', volume: 0.4 }, 'local');
    await vi.runAllTimersAsync();
    expect(save).toHaveBeenCalledTimes(1);
  });

  it('drops a pending save when the person goes away', () => {
    const { store, stop } = start({ chatSound: 'chime', chatSoundVolume: 0.5 });
    store.set({ soundId: 'pop', volume: 0.5 }, 'local');
    stop();
    store.set({ soundId: 'ding', volume: 0.5 }, 'local');
    vi.runAllTimers();
    expect(save).not.toHaveBeenCalled();
  });
});
