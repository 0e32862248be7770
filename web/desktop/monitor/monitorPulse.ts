import { easeOut } from '../cubicBezier';

/** The dot sends out a ring every 2 s: it grows from 0 to 6 px while fading out, by 70 % of the period. */
export const PULSE_PERIOD_MS = 2000;
const GROWING_MS = 0.7 * PULSE_PERIOD_MS;
const RING_PX = 6;
const RING_ALPHA = 0.6;
// The window is painted in software, and every change of the page costs the whole client
// about 2 ms of CPU. The ring is drawn at a few sizes only, each at the moment the ease-out
// curve reaches it, and the page sleeps in between: four changes a period rather than ten
// frames a second, which cost 1.6 % of a core while monitoring was on.
export const RING_STEPS = 4;

interface RingChange {
  /** When, in ms from the start of a period. */
  atMs: number;
  /** The dot's box-shadow from then on. */
  shadow: string;
}

/** When the eased growth reaches `progress`: the inverse of the ease-out curve. */
function reaching(progress: number): number {
  let low = 0;
  let high = 1;
  for (let i = 0; i < 24; i++) {
    const middle = (low + high) / 2;
    if (easeOut(middle) < progress) low = middle;
    else high = middle;
  }
  return high;
}

function ringShadow(progress: number): string {
  const spread = (RING_PX * progress).toFixed(1);
  const alpha = (RING_ALPHA * (1 - progress)).toFixed(2);
  return `0 0 0 ${spread}px rgb(239 68 68 / ${alpha})`;
}

/** The changes of one period, in order: the ring's sizes, then none once it has faded out. */
export const RING_CHANGES: readonly RingChange[] = [
  ...Array.from({ length: RING_STEPS - 1 }, (_, index) => {
    const progress = (index + 1) / RING_STEPS;
    return { atMs: Math.ceil(GROWING_MS * reaching(progress)), shadow: ringShadow(progress) };
  }),
  { atMs: GROWING_MS, shadow: 'none' },
];

/** The dot's ring `elapsedMs` after the pulse started, as a box-shadow; "none" between rings. */
export function pulseShadow(elapsedMs: number): string {
  const phase = elapsedMs % PULSE_PERIOD_MS;
  return RING_CHANGES.findLast((change) => change.atMs <= phase)?.shadow ?? 'none';
}

/** How long after `elapsedMs` the ring next changes. */
function untilNextChange(elapsedMs: number): number {
  const phase = elapsedMs % PULSE_PERIOD_MS;
  const next = RING_CHANGES.find((change) => change.atMs > phase);
  return (next ? next.atMs : PULSE_PERIOD_MS + RING_CHANGES[0]!.atMs) - phase;
}

/** Pulses `dot` until the returned function is called; a hidden page draws nothing. */
export function startPulse(dot: HTMLElement): () => void {
  const start = performance.now();
  let timer: ReturnType<typeof setTimeout> | undefined;
  let shown = '';
  const step = () => {
    if (document.hidden) return;
    const elapsed = performance.now() - start;
    const shadow = pulseShadow(elapsed);
    // An unchanged value would still make the page restyle.
    if (shadow !== shown) {
      shown = shadow;
      dot.style.boxShadow = shadow;
    }
    timer = setTimeout(step, untilNextChange(elapsed));
  };
  const onVisibility = () => {
    clearTimeout(timer);
    step();
  };
  document.addEventListener('visibilitychange', onVisibility);
  step();
  return () => {
    clearTimeout(timer);
    document.removeEventListener('visibilitychange', onVisibility);
    dot.style.boxShadow = '';
  };
}
