/** One synthesised tone: frequency in Hz, start offset and length in seconds. */
export interface Note {
  freq: number;
  at: number;
  length: number;
  /** Peak gain; 1 when absent. */
  gain?: number;
  /** Oscillator waveform; sine when absent. */
  type?: OscillatorType;
  /** The frequency the pitch slides to over the note. */
  glideTo?: number;
}

export const SOUND_IDS = ['chime', 'ding', 'pop', 'glass', 'marimba', 'bloom', 'none'] as const;
export type SoundId = (typeof SOUND_IDS)[number];

export interface MessageSound {
  id: SoundId;
  label: string;
  notes: readonly Note[];
}

/** The message sounds, in the order the sound picker offers them. */
export const MESSAGE_SOUNDS: readonly MessageSound[] = [
  {
    id: 'chime',
    label: 'Chime',
    notes: [
      { freq: 880, at: 0, length: 0.5 },
      { freq: 1318.5, at: 0.12, length: 0.7 },
    ],
  },
  {
    id: 'ding',
    label: 'Ding',
    notes: [
      { freq: 1046.5, at: 0, length: 1.1 },
      { freq: 2093, at: 0, length: 0.6, gain: 0.25 },
    ],
  },
  { id: 'pop', label: 'Pop', notes: [{ freq: 620, at: 0, length: 0.12, glideTo: 180 }] },
  {
    id: 'glass',
    label: 'Glass',
    notes: [
      { freq: 1568, at: 0, length: 0.55, type: 'triangle' },
      { freq: 2349.3, at: 0.06, length: 0.5, type: 'triangle', gain: 0.5 },
    ],
  },
  {
    id: 'marimba',
    label: 'Marimba',
    notes: [
      { freq: 523.25, at: 0, length: 0.28 },
      { freq: 784, at: 0.13, length: 0.35 },
    ],
  },
  {
    id: 'bloom',
    label: 'Bloom',
    notes: [
      { freq: 659.25, at: 0, length: 1.2, gain: 0.7 },
      { freq: 987.77, at: 0.08, length: 1.1, gain: 0.6 },
      { freq: 1318.5, at: 0.16, length: 1, gain: 0.5 },
    ],
  },
  { id: 'none', label: 'None', notes: [] },
];

export function isSoundId(value: unknown): value is SoundId {
  return typeof value === 'string' && (SOUND_IDS as readonly string[]).includes(value);
}

export function findSound(id: string): MessageSound | undefined {
  return MESSAGE_SOUNDS.find((sound) => sound.id === id);
}
