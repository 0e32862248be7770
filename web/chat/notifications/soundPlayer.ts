import { findSound, type Note } from './messageSounds';
import { soundSetting } from './soundSetting';
import { reportFailure } from '../../core/reportFailure';
import { isDesktop } from '../../desktop/bridge';

const MASTER_GAIN = 0.35;
const SILENT = 0.0001;
const LEAD_IN_S = 0.01;
const ATTACK_S = 0.01;
const STOP_AFTER_S = 0.05;
// A context that only starts running later than this after asking would play out of step.
const RESUME_WINDOW_MS = 400;
// A running output processes silence all the time (about 2 % of a core in the web process),
// so it is suspended this long after the last sound.
export const QUIET_SUSPEND_MS = 30_000;

/** Plays the notes on the context: each an oscillator with its own swell and fade. */
export function scheduleNotes(
  context: BaseAudioContext,
  notes: readonly Note[],
  volume: number,
): void {
  const master = context.createGain();
  master.gain.value = MASTER_GAIN * volume;
  master.connect(context.destination);
  const t0 = context.currentTime + LEAD_IN_S;
  for (const note of notes) {
    const start = t0 + note.at;
    const end = start + note.length;
    const oscillator = context.createOscillator();
    oscillator.type = note.type ?? 'sine';
    oscillator.frequency.setValueAtTime(note.freq, start);
    if (note.glideTo !== undefined) {
      oscillator.frequency.exponentialRampToValueAtTime(note.glideTo, end);
    }
    const gain = context.createGain();
    gain.gain.setValueAtTime(SILENT, start);
    gain.gain.exponentialRampToValueAtTime(note.gain ?? 1, start + ATTACK_S);
    gain.gain.exponentialRampToValueAtTime(SILENT, end);
    oscillator.connect(gain);
    gain.connect(master);
    oscillator.start(start);
    oscillator.stop(end + STOP_AFTER_S);
  }
}

// Read afresh each time: resuming changes it behind the type checker's back.
function isRunning(context: BaseAudioContext): boolean {
  return context.state === 'running';
}

export interface SoundPlayerDeps {
  makeContext(): AudioContext;
  now(): number;
  /** Runs `task` once after `ms`; the returned function cancels it. */
  later(task: () => void, ms: number): () => void;
}

export function createSoundPlayer(deps: SoundPlayerDeps) {
  let context: AudioContext | undefined;
  // The context once it has run: it may be resumed without a gesture from then on.
  let unlocked: AudioContext | undefined;
  let cancelQuiet = () => {};
  // Whether the pending suspension waits out the quiet after a sound.
  let quietAfterSound = false;

  const suspendAfter = (current: AudioContext, ms: number, afterSound: boolean) => {
    cancelQuiet();
    quietAfterSound = afterSound;
    cancelQuiet = deps.later(() => {
      quietAfterSound = false;
      if (isRunning(current)) current.suspend().catch(() => {});
    }, ms);
  };

  const audioContext = (): AudioContext => {
    if (context === undefined || context.state === 'closed') context = deps.makeContext();
    return context;
  };

  /** The running context, or nothing when it did not start running in time. */
  const runningContext = async (): Promise<AudioContext | undefined> => {
    const current = audioContext();
    if (isRunning(current)) return current;
    const askedAt = deps.now();
    await current.resume();
    const inTime = deps.now() - askedAt <= RESUME_WINDOW_MS;
    if (isRunning(current)) unlocked = current;
    return isRunning(current) && inTime ? current : undefined;
  };

  return {
    /** Plays one message sound; unknown ids, silent sounds and no volume play nothing. */
    async play(id: string, volume: number): Promise<void> {
      const sound = findSound(id);
      if (sound === undefined || sound.notes.length === 0 || !(volume > 0)) return;
      try {
        const running = await runningContext();
        if (running) {
          scheduleNotes(running, sound.notes, volume);
          suspendAfter(running, QUIET_SUSPEND_MS, true);
        }
      } catch {
        // A sound that cannot play is not worth a word to the person.
      }
    },
    /**
     * Makes the context and lets it run once, so later sounds need no gesture; then it is
     * suspended until a sound comes, unless one is playing. A context that has run is left
     * as it is: the next sound resumes it.
     */
    unlock(): void {
      try {
        const current = audioContext();
        if (current === unlocked) return;
        const settle = () => {
          if (!isRunning(current)) return;
          unlocked = current;
          if (!quietAfterSound) suspendAfter(current, 0, false);
        };
        if (isRunning(current)) settle();
        else current.resume().then(settle, reportFailure('Starting the sound output'));
      } catch {
        // Without audio there is nothing to unlock.
      }
    },
  };
}

const player = createSoundPlayer({
  makeContext: () => new AudioContext(),
  now: () => performance.now(),
  later: (task, ms) => {
    const timer = window.setTimeout(task, ms);
    return () => window.clearTimeout(timer);
  },
});

export function playMessageSound(
  id: string,
  volume: number = soundSetting.get().volume,
): Promise<void> {
  return player.play(id, volume);
}

const UNLOCK_EVENTS = ['pointerdown', 'touchend', 'keydown'] as const;

/** Unlocks audio on every gesture and each time the page becomes visible. */
export function listenForAudioUnlock(): () => void {
  const options = { capture: true, passive: true };
  const unlock = () => player.unlock();
  const onVisibility = () => {
    if (document.visibilityState === 'visible') player.unlock();
  };
  for (const type of UNLOCK_EVENTS) window.addEventListener(type, unlock, options);
  document.addEventListener('visibilitychange', onVisibility, options);
  // The shell lets its pages play without a gesture: started now, the output has been made
  // by the first message, however slowly it starts on a busy machine, and that message only
  // resumes it.
  if (isDesktop) player.unlock();
  return () => {
    for (const type of UNLOCK_EVENTS) window.removeEventListener(type, unlock, options);
    document.removeEventListener('visibilitychange', onVisibility, options);
  };
}
