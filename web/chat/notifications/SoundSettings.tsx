import { Check, Volume2, VolumeX } from 'lucide-react';
import { MESSAGE_SOUNDS, type SoundId } from './messageSounds';
import { playMessageSound } from './soundPlayer';
import { soundSetting, useSoundSetting } from './soundSetting';

/** The sound picker and its volume slider; every change here is the person's own. */
export function SoundSettings() {
  const setting = useSoundSetting();
  const silent = setting.soundId === 'none';
  const percent = Math.round(setting.volume * 100);

  const choose = (soundId: SoundId) => {
    soundSetting.set({ ...setting, soundId }, 'local');
    void playMessageSound(soundId, setting.volume);
  };
  const playCurrent = () => {
    const { soundId, volume } = soundSetting.get();
    void playMessageSound(soundId, volume);
  };

  return (
    <div className="notify-sound">
      <h3>Message sound</h3>
      <p className="notify-hint">
        Plays when a message arrives in a chat you’re not looking at. Saved to your account, so it’s
        the same on all your devices.
      </p>
      <div className="notify-sound-options" role="radiogroup" aria-label="Message sound">
        {MESSAGE_SOUNDS.map((sound) => {
          const chosen = sound.id === setting.soundId;
          const Icon = sound.id === 'none' ? VolumeX : Volume2;
          return (
            <button
              key={sound.id}
              type="button"
              role="radio"
              aria-checked={chosen}
              className="notify-sound-option"
              onClick={() => choose(sound.id)}
            >
              <Icon size={16} aria-hidden />
              <span>{sound.label}</span>
              {chosen && <Check size={16} aria-hidden className="notify-sound-check" />}
            </button>
          );
        })}
      </div>
      <label className={`notify-volume${silent ? ' notify-volume-off' : ''}`}>
        <input
          type="range"
          min={0}
          max={100}
          step={5}
          value={percent}
          disabled={silent}
          aria-label="Sound volume"
          onChange={(event) =>
            soundSetting.set({ ...setting, volume: Number(event.target.value) / 100 }, 'local')
          }
          onPointerUp={playCurrent}
          onKeyUp={playCurrent}
        />
        <span className="notify-volume-value">{percent}%</span>
      </label>
    </div>
  );
}
