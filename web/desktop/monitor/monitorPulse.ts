import { easeOut } from '../cubicBezier';

/** The dot sends out a ring every 2 s: it grows from 0 to 6 px while fading out, by 70 % of the period. */
export const PULSE_PERIOD_MS = 2000;
const GROWING = 0.7;
const RING_PX = 6;
const RING_ALPHA = 0.6;
// The window is painted in software, so every frame costs the whole client; a style sheet
// animation would repaint it sixty times a second for as long as monitoring is on. Ten frames
// a second draw the same 6 px ring, and the window stays still between rings.
export const PULSE_FRAME_MS = 100;

/** The dot's ring `elapsedMs` after the pulse started, as a box-shadow; "none" between rings. */
export function pulseShadow(elapsedMs: number): string {
  const phase = (elapsedMs % PULSE_PERIOD_MS) / PULSE_PERIOD_MS;
  if (phase >= GROWING) return 'none';
  const progress = easeOut(phase / GROWING);
  const spread = (RING_PX * progress).toFixed(1);
  const alpha = (RING_ALPHA * (1 - progress)).toFixed(2);
  return `0 0 0 ${spread}px rgb(239 68 68 / ${alpha})`;
}

/** Pulses `dot` until the returned function is called; a hidden page draws nothing. */
export function startPulse(dot: HTMLElement): () => void {
  const start = performance.now();
  let shown = '';
  const frame = () => {
    if (document.hidden) return;
    const shadow = pulseShadow(performance.now() - start);
    // An unchanged value would still make the page restyle.
    if (shadow === shown) return;
    shown = shadow;
    dot.style.boxShadow = shadow;
  };
  frame();
  const timer = setInterval(frame, PULSE_FRAME_MS);
  return () => {
    clearInterval(timer);
    dot.style.boxShadow = '';
  };
}
