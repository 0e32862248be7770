import { describe, expect, it, vi } from 'vitest';
import { createSoundSettingStore, parseSoundSetting, SOUND_SETTING_KEY } from './soundSetting';

describe('parseSoundSetting', () => {
  it.each([
    ['a stored choice', '{"soundId":"pop","volume":0.25}', { soundId: 'pop', volume: 0.25 }],
    ['a volume above 1', '{"soundId":"ding","volume":3}', { soundId: 'ding', volume: 1 }],
    ['a volume below 0', '{"soundId":"ding","volume":-2}', { soundId: 'ding', volume: 0 }],
    ['an unknown sound, no volume', '{"soundId":"siren"}', { soundId: 'chime', volume: 0.6 }],
    ['a volume that is text', '{"soundId":"none","volume":"1"}', { soundId: 'none', volume: 0.6 }],
    ['unreadable JSON', '{"soundId":', { soundId: 'chime', volume: 0.6 }],
    ['JSON that is no object', '7', { soundId: 'chime', volume: 0.6 }],
    ['nothing stored', null, { soundId: 'chime', volume: 0.6 }],
  ])('%s', (_case, stored, setting) => {
    expect(parseSoundSetting(stored)).toEqual(setting);
  });
});

describe('the sound setting store', () => {
  it('reads once, saves each change and tells subscribers its origin', () => {
    localStorage.setItem(SOUND_SETTING_KEY, '{"soundId":"glass","volume":0.5}');
    const store = createSoundSettingStore();
    expect(store.get()).toEqual({ soundId: 'glass', volume: 0.5 });
    localStorage.setItem(SOUND_SETTING_KEY, '{"soundId":"pop","volume":0.1}');
    expect(store.get().soundId).toBe('glass');

    const listener = vi.fn();
    store.subscribe(listener);
    store.set({ soundId: 'bloom', volume: 2 }, 'account');
    expect(listener).toHaveBeenCalledWith({ soundId: 'bloom', volume: 1 }, 'account');
    expect(JSON.parse(localStorage.getItem(SOUND_SETTING_KEY)!)).toEqual({
      soundId: 'bloom',
      volume: 1,
    });
  });

  it('keeps the choice in memory when storage refuses it', () => {
    const broken = () => {
      throw new Error('storage is off');
    };
    const store = createSoundSettingStore(broken);
    expect(store.get()).toEqual({ soundId: 'chime', volume: 0.6 });
    store.set({ soundId: 'pop', volume: 0.3 }, 'local');
    expect(store.get()).toEqual({ soundId: 'pop', volume: 0.3 });
  });
});
