import { cubicBezier, easeInOut } from '../cubicBezier';

// The bubble's never-ending effects, stepped from a timer. The window is painted in
// software and every step repaints the whole button, its shadows and its gloss, so a step
// is drawn only once some effect's picture would move by about a pixel: a ripple's edge by
// 2 px, less as it fades (a faint ring's move is hard to see) and at most 0.08 in opacity;
// the breathing button's edge by 0.3 px (it moves 1.35 px in 1.7 s, so far fewer steps than
// the ripples need, and those steps draw it too); the shine's band by 4 px while it crosses.
const RIPPLE_STEP_PX = 2;
const RIPPLE_FADE_STEP = 0.08;
const BREATH_STEP_PX = 0.3;
const SHINE_STEP_PX = 4;
const BUTTON_RADIUS_PX = 30;
// How finely the next step is looked for, and the longest wait between two steps.
const STEP_SEARCH_MS = 10;
const LONGEST_STEP_MS = 1000;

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

/** Everything the effects draw at one moment. */
export interface BubblePicture {
  ripples: [RippleLook, RippleLook];
  breath: number;
  shine: number;
}

/** The effects `elapsedMs` after they began; the second ripple follows half a period later. */
export function bubblePicture(elapsedMs: number, rippleMs: number): BubblePicture {
  return {
    ripples: [rippleLook(elapsedMs, rippleMs), rippleLook(elapsedMs - rippleMs / 2, rippleMs)],
    breath: breathScale(elapsedMs),
    shine: shineOffset(elapsedMs),
  };
}

function rippleMoved(from: RippleLook, to: RippleLook): boolean {
  const strength = Math.max(from.opacity, to.opacity) / RIPPLE_ALPHA;
  const edgePx = Math.abs(to.scale - from.scale) * BUTTON_RADIUS_PX * strength;
  return edgePx >= RIPPLE_STEP_PX || Math.abs(to.opacity - from.opacity) >= RIPPLE_FADE_STEP;
}

/** Whether a person could see the picture move from `from` to `to`. */
export function pictureMoved(from: BubblePicture, to: BubblePicture): boolean {
  return (
    rippleMoved(from.ripples[0], to.ripples[0]) ||
    rippleMoved(from.ripples[1], to.ripples[1]) ||
    Math.abs(to.breath - from.breath) * BUTTON_RADIUS_PX >= BREATH_STEP_PX ||
    Math.abs(to.shine - from.shine) >= SHINE_STEP_PX
  );
}

/** How long after `elapsedMs` the picture drawn then would have moved by a step. */
export function nextStepMs(elapsedMs: number, rippleMs: number): number {
  const drawn = bubblePicture(elapsedMs, rippleMs);
  for (let wait = STEP_SEARCH_MS; wait < LONGEST_STEP_MS; wait += STEP_SEARCH_MS) {
    if (pictureMoved(drawn, bubblePicture(elapsedMs + wait, rippleMs))) return wait;
  }
  return LONGEST_STEP_MS;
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

  // Only values that changed are written: each write makes the page work out its style again.
  const written = new Map<CSSStyleDeclaration, Map<string, string>>();
  const set = (style: CSSStyleDeclaration, property: string, value: string) => {
    const values = written.get(style) ?? new Map<string, string>();
    written.set(style, values);
    if (values.get(property) === value) return;
    values.set(property, value);
    style.setProperty(property, value);
  };
  const draw = (picture: BubblePicture) => {
    targets.ripples.forEach((ripple, index) => {
      const look = picture.ripples[index]!;
      set(ripple.style, 'transform', `scale(${look.scale.toFixed(4)})`);
      set(ripple.style, 'opacity', look.opacity.toFixed(3));
    });
    set(targets.breath.style, 'transform', `scale(${picture.breath.toFixed(4)})`);
    if (targets.shine) set(targets.shine.style, '--shine-x', `${picture.shine.toFixed(1)}px`);
  };
  const frame = () => {
    const elapsed = performance.now() - start;
    const period = targets.rippleMs();
    draw(bubblePicture(elapsed, period));
    timer = setTimeout(frame, nextStepMs(elapsed, period));
  };
  const follow = () => {
    const running = timer !== undefined;
    const wanted = allowed && document.visibilityState === 'visible';
    if (wanted && !running) {
      // Anything may have set these styles while the picture was held (a render of the
      // button, say): the first step after a hold writes all of them again.
      written.clear();
      frame();
    }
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
