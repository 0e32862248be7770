import { describe, expect, it } from 'vitest';
import { findSound } from './messageSounds';
import { createSoundPlayer, QUIET_SUSPEND_MS, scheduleNotes } from './soundPlayer';

type Call = [string, ...unknown[]];

/** An audio context that records what is scheduled on it instead of making sound. */
function recordingContext(currentTime = 2) {
  const log: Call[] = [];
  let nodes = 0;
  const param = (node: string) => ({
    set value(value: number) {
      log.push([`${node}.value`, value]);
    },
    setValueAtTime: (value: number, at: number) => log.push([`${node}.set`, value, at]),
    exponentialRampToValueAtTime: (value: number, at: number) =>
      log.push([`${node}.ramp`, value, at]),
  });
  const context = {
    currentTime,
    state: 'running' as AudioContextState,
    destination: { name: 'out' },
    resumes: 0,
    createGain() {
      const name = `gain${nodes++}`;
      return {
        name,
        gain: param(name),
        connect: (to: { name: string }) => log.push([`${name}->${to.name}`]),
      };
    },
    createOscillator() {
      const name = `osc${nodes++}`;
      const oscillator = {
        name,
        set type(type: string) {
          log.push([`${name}.type`, type]);
        },
        frequency: param(`${name}.freq`),
        connect: (to: { name: string }) => log.push([`${name}->${to.name}`]),
        start: (at: number) => log.push([`${name}.start`, at]),
        stop: (at: number) => log.push([`${name}.stop`, at]),
      };
      return oscillator;
    },
    suspends: 0,
    async resume() {
      this.resumes++;
    },
    async suspend() {
      this.suspends++;
      this.state = 'suspended';
    },
  };
  return { context, log };
}

const rounded = (log: Call[]) =>
  log.map((call) =>
    call.map((part) => (typeof part === 'number' ? Number(part.toFixed(6)) : part)),
  );

describe('scheduleNotes', () => {
  it('schedules Glass as the table gives it', () => {
    const { context, log } = recordingContext(2);
    scheduleNotes(context as unknown as BaseAudioContext, findSound('glass')!.notes, 0.5);
    // t0 = 2.01; the second note starts 0.06 s later.
    expect(rounded(log)).toEqual([
      ['gain0.value', 0.175],
      ['gain0->out'],
      ['osc1.type', 'triangle'],
      ['osc1.freq.set', 1568, 2.01],
      ['gain2.set', 0.0001, 2.01],
      ['gain2.ramp', 1, 2.02],
      ['gain2.ramp', 0.0001, 2.56],
      ['osc1->gain2'],
      ['gain2->gain0'],
      ['osc1.start', 2.01],
      ['osc1.stop', 2.61],
      ['osc3.type', 'triangle'],
      ['osc3.freq.set', 2349.3, 2.07],
      ['gain4.set', 0.0001, 2.07],
      ['gain4.ramp', 0.5, 2.08],
      ['gain4.ramp', 0.0001, 2.57],
      ['osc3->gain4'],
      ['gain4->gain0'],
      ['osc3.start', 2.07],
      ['osc3.stop', 2.62],
    ]);
  });

  it('glides Pop down to 180 Hz over its length', () => {
    const { context, log } = recordingContext(0);
    scheduleNotes(context as unknown as BaseAudioContext, findSound('pop')!.notes, 1);
    expect(rounded(log)).toContainEqual(['osc1.freq.ramp', 180, 0.13]);
    expect(rounded(log)).toContainEqual(['osc1.type', 'sine']);
  });
});

describe('playing a sound', () => {
  function player(resumeTakesMs: number, runsAfterResume = true) {
    let clock = 0;
    const { context, log } = recordingContext();
    context.state = 'suspended';
    context.resume = async function () {
      this.resumes++;
      clock += resumeTakesMs;
      if (runsAfterResume) this.state = 'running';
    };
    const made: unknown[] = [];
    // The one pending delayed task, as a page timer that is set again replaces the last.
    const pending: { task?: () => void; ms?: number } = {};
    const play = createSoundPlayer({
      makeContext: () => {
        made.push(context);
        return context as unknown as AudioContext;
      },
      now: () => clock,
      later: (task, ms) => {
        Object.assign(pending, { task, ms });
        return () => {
          if (pending.task === task) delete pending.task;
        };
      },
    });
    return { play, context, log, made, pending };
  }

  it.each([
    ['plays when the context resumes within 400 ms', 400, true, true],
    ['drops the sound when resuming takes longer', 401, true, false],
    ['drops the sound when the context stays suspended', 0, false, false],
  ])('%s', async (_case, resumeTakesMs, runs, played) => {
    const { play, log } = player(resumeTakesMs, runs);
    await play.play('chime', 0.6);
    expect(log.length > 0).toBe(played);
  });

  it.each([
    ['an unknown sound', 'siren', 1],
    ['the silent sound', 'none', 1],
    ['no volume', 'chime', 0],
  ])('plays nothing for %s', async (_case, id, volume) => {
    const { play, log, made } = player(0);
    await play.play(id, volume);
    expect(log).toEqual([]);
    expect(made).toEqual([]);
  });

  it('makes a new context once the old one was closed, and unlocks it', async () => {
    const { play, context, made } = player(0);
    play.unlock();
    expect(context.resumes).toBe(1);
    context.state = 'closed';
    await play.play('pop', 1);
    expect(made).toHaveLength(2);
  });

  it('suspends the output once an unlock has let it run, and leaves it so on later unlocks until a sound', async () => {
    const { play, context, log, pending } = player(0);
    play.unlock();
    await Promise.resolve();
    expect(context.resumes).toBe(1);
    expect(pending.ms).toBe(0);
    pending.task!();
    expect(context.state).toBe('suspended');
    // Every key press and every show of the page unlocks again.
    play.unlock();
    play.unlock();
    expect(context.resumes).toBe(1);
    expect(context.state).toBe('suspended');
    await play.play('chime', 0.6);
    expect(context.resumes).toBe(2);
    expect(log.length).toBeGreaterThan(0);
  });

  it('keeps the output running for the quiet after a sound that an unlock meets', async () => {
    const { play, context, pending } = player(0);
    const playing = play.play('chime', 0.6);
    play.unlock();
    await playing;
    await Promise.resolve();
    expect(pending.ms).toBe(QUIET_SUSPEND_MS);
    expect(context.state).toBe('running');
  });

  it('tries again on the next unlock when the output did not start', async () => {
    const { play, context } = player(0, false);
    play.unlock();
    await Promise.resolve();
    play.unlock();
    expect(context.resumes).toBe(2);
  });

  it('suspends the output a quiet while after the last sound, and resumes it for the next', async () => {
    const { play, context, log, pending } = player(0);
    play.unlock();
    await play.play('chime', 0.6);
    expect(context.state).toBe('running');
    expect(pending.ms).toBe(QUIET_SUSPEND_MS);
    pending.task!();
    expect(context.state).toBe('suspended');
    expect(context.suspends).toBe(1);
    const scheduled = log.length;
    await play.play('chime', 0.6);
    expect(context.resumes).toBe(2);
    expect(log.length).toBeGreaterThan(scheduled);
  });
});
