import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { highlightBox, placeCard, type Box, type CardPosition } from './placement';
import { findTarget, tourFrame } from './tourTarget';
import type { TourStep } from './tourTypes';

/** Everything in the frame's own coordinates, except the frame itself. */
export interface CardLayout {
  frame: Box;
  frameRadius: string;
  highlight: Box;
  card: CardPosition;
  /** The card height the position was computed with. */
  cardHeight: number;
}

function measure(step: TourStep, card: HTMLElement | null): CardLayout | null {
  const box = findTarget(step)?.getBoundingClientRect();
  if (box === undefined || box.width <= 0 || box.height <= 0) return null;
  const { box: frame, radius } = tourFrame();
  const target = {
    left: box.left - frame.left,
    top: box.top - frame.top,
    width: box.width,
    height: box.height,
  };
  const cardHeight = card?.scrollHeight ?? 0;
  const area = { width: frame.width, height: frame.height };
  return {
    frame,
    frameRadius: radius,
    highlight: highlightBox(target),
    card: placeCard(target, step.placement ?? 'bottom', area, cardHeight),
    cardHeight,
  };
}

/**
 * Measures the step's target and places the highlight and the card. Resizes and scrolls
 * anywhere on the page (one passive capture listener) are coalesced to one measurement
 * per frame.
 */
export function useCardPlacement(
  step: TourStep | undefined,
  card: RefObject<HTMLElement | null>,
): CardLayout | null {
  const [layout, setLayout] = useState<CardLayout | null>(null);
  const schedule = useRef<() => void>(() => undefined);

  useEffect(() => {
    if (step === undefined) return;
    let frame = 0;
    const update = () => {
      frame = 0;
      setLayout(measure(step, card.current));
    };
    schedule.current = () => {
      if (frame === 0) frame = requestAnimationFrame(update);
    };
    schedule.current();
    const onChange = () => schedule.current();
    window.addEventListener('resize', onChange);
    document.addEventListener('scroll', onChange, { capture: true, passive: true });
    return () => {
      window.removeEventListener('resize', onChange);
      document.removeEventListener('scroll', onChange, { capture: true });
      cancelAnimationFrame(frame);
      schedule.current = () => undefined;
    };
  }, [step, card]);

  // The card's height is known only once it is drawn with the step's text.
  useLayoutEffect(() => {
    const drawn = card.current?.scrollHeight;
    if (layout !== null && drawn !== undefined && drawn !== layout.cardHeight) schedule.current();
  });

  return step === undefined ? null : layout;
}
