import { useEffect, useState, type RefObject } from 'react';
import { centerCard, highlightBox, placeCard, type Box, type CardPosition } from './placement';
import { findTarget, revealTarget, tourFrame, visiblePart } from './tourTarget';
import type { TourStep } from './tourTypes';

/** Everything in the frame's own coordinates, except the frame itself. */
export interface CardLayout {
  frame: Box;
  frameRadius: string;
  /** None when no part of the target can be seen: the card then stands in the middle. */
  highlight: Box | null;
  card: CardPosition;
}

function measure(target: Element | null, step: TourStep, card: HTMLElement | null) {
  const box = target?.getBoundingClientRect();
  if (target === null || box === undefined || box.width <= 0 || box.height <= 0) return null;
  const { box: frame, radius } = tourFrame();
  const area = { width: frame.width, height: frame.height };
  const cardHeight = card?.scrollHeight ?? 0;
  const seen = visiblePart(target, frame);
  if (seen === null) {
    return { frame, frameRadius: radius, highlight: null, card: centerCard(area, cardHeight) };
  }
  const inFrame = {
    left: seen.left - frame.left,
    top: seen.top - frame.top,
    width: seen.width,
    height: seen.height,
  };
  return {
    frame,
    frameRadius: radius,
    highlight: highlightBox(inFrame),
    card: placeCard(inFrame, step.placement ?? 'bottom', area, cardHeight),
  };
}

/**
 * Measures the step's target and places the highlight and the card, once per frame while
 * the step shows: the target can move without any event (an opening animation scaling the
 * frame, a drawer sliding in, content loading above it), and the card's own height is
 * known only once it is drawn. The layout changes only when a measurement differs. The
 * target is brought into view once, as soon as it exists.
 */
export function useCardPlacement(
  step: TourStep | undefined,
  card: RefObject<HTMLElement | null>,
): CardLayout | null {
  const [layout, setLayout] = useState<CardLayout | null>(null);

  useEffect(() => {
    if (step === undefined) return;
    let revealed = false;
    let last = '';
    let frame = 0;
    const update = () => {
      const target = findTarget(step);
      if (target !== null && !revealed) {
        revealed = true;
        revealTarget(target);
      }
      const next = measure(target, step, card.current);
      const key = JSON.stringify(next);
      if (key !== last) {
        last = key;
        setLayout(next);
      }
      frame = requestAnimationFrame(update);
    };
    update();
    return () => cancelAnimationFrame(frame);
  }, [step, card]);

  return step === undefined ? null : layout;
}
