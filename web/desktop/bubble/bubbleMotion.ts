import { cubicBezier, easeInOut } from '../cubicBezier';

// The bubble's never-ending effects, stepped from a timer. The window is painted in
// software, so every frame costs the whole client: style sheet animations repaint it sixty
// times a second forever (about 15 % of a core). Ten frames a second move a ripple's edge by
// at most 2 px (4 px in the unread rhythm) and the breathing by a third of a pixel, which
// reads as smooth in a 112 px window; the shine's band crosses the button in under a second,
// so it alone is drawn at thirty frames a second while it crosses.
export const FRAME_MS = 100;
export const SWEEP_FRAME_MS = 33;

/** One ripple's period, calm and with unread messages. */
export const RIPPLE_PERIOD_MS = 3200;
export const UNREAD_RIPPLE_PERIOD_MS = 1800;
const rippleEasing = cubicBezier(0.2, 0.6, 0.35, 1);
const RIPPLE_GROWTH = 0.75;
const RIPPLE_ALPHA = 0.55;

export const BREATH_PERIOD_MS = 3400;
const BREATH_GROWTH = 0.045;

/** The band waits left of the circle (-70 % of 60 px), crosses to 130 % and rests there. */
export const SHINE_PERIOD_MS = 6000;
const SHINE_START = 0.7;
const SHINE_END = 0.85;
const SHINE_FROM_PX = -42;
const SHINE_TO_PX = 78;

export interface RippleLook {
  scale: number;
  opacity: number;
}

/** A ripple `elapsedMs` after it first grew out of the button. */
export function rippleLook(elapsedMs: number, periodMs: number): RippleLook {
  if (elapsedMs < 0) return { scale: 1, opacity: 0 };
  const progress = rippleEasing((elapsedMs % periodMs) / periodMs);
  return { scale: 1 + RIPPLE_GROWTH * progress, opacity: RIPPLE_ALPHA * (1 - progress) };
}

/** The breathing scale: eased up to its widest at half the period and back. */
export function breathScale(elapsedMs: number): number {
  const phase = (elapsedMs % BREATH_PERIOD_MS) / BREATH_PERIOD_MS;
  const half = phase < 0.5 ? phase * 2 : (1 - phase) * 2;
  return 1 + BREATH_GROWTH * easeInOut(half);
}

/** How far the shine's band stands from its place, in px. */
export function shineOffset(elapsedMs: number): number {
  const phase = (elapsedMs % SHINE_PERIOD_MS) / SHINE_PERIOD_MS;
  if (phase <= SHINE_START) return SHINE_FROM_PX;
  if (phase >= SHINE_END) return SHINE_TO_PX;
  const progress = (phase - SHINE_START) / (SHINE_END - SHINE_START);
  return SHINE_FROM_PX + (SHINE_TO_PX - SHINE_FROM_PX) * progress;
}

/** How long until the next frame: short while the shine crosses or is about to. */
export function nextFrameMs(elapsedMs: number): number {
  const phase = (elapsedMs % SHINE_PERIOD_MS) / SHINE_PERIOD_MS;
  const sweepFrom = SHINE_START - FRAME_MS / SHINE_PERIOD_MS;
  return phase > sweepFrom && phase < SHINE_END ? SWEEP_FRAME_MS : FRAME_MS;
}

export interface BubbleMotionTargets {
  ripples: [HTMLElement, HTMLElement];
  breath: HTMLElement;
  /** The shine's band reads its place from this element's `--shine-x`. */
  shine: HTMLElement | null;
  rippleMs: () => number;
}

export interface BubbleMotion {
  /** False holds the picture still (nobody can see it); true draws on at once. */
  setAllowed(allowed: boolean): void;
  stop(): void;
}

/** Draws the effects onto `targets` while the page is shown and drawing is allowed. */
export function startBubbleMotion(targets: BubbleMotionTargets): BubbleMotion {
  const start = performance.now();
  let allowed = true;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const draw = (elapsed: number) => {
    const period = targets.rippleMs();
    targets.ripples.forEach((ripple, index) => {
      const look = rippleLook(elapsed - (index * period) / 2, period);
      ripple.style.transform = `scale(${look.scale.toFixed(4)})`;
      ripple.style.opacity = look.opacity.toFixed(3);
    });
    targets.breath.style.transform = `scale(${breathScale(elapsed).toFixed(4)})`;
    targets.shine?.style.setProperty('--shine-x', `${shineOffset(elapsed).toFixed(1)}px`);
  };
  const frame = () => {
    const elapsed = performance.now() - start;
    draw(elapsed);
    timer = setTimeout(frame, nextFrameMs(elapsed));
  };
  const follow = () => {
    const running = timer !== undefined;
    const wanted = allowed && document.visibilityState === 'visible';
    if (wanted && !running) frame();
    if (!wanted && running) {
      clearTimeout(timer);
      timer = undefined;
    }
  };

  document.addEventListener('visibilitychange', follow);
  follow();
  return {
    setAllowed(value) {
      allowed = value;
      follow();
    },
    stop() {
      allowed = false;
      follow();
      document.removeEventListener('visibilitychange', follow);
    },
  };
}
