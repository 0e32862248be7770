import { useReducedMotion } from 'motion/react';
import { useEffect, useRef, type CSSProperties } from 'react';
import { BubbleButton } from '../BubbleButton';
import { bridge, useDesktopEvent } from '../bridge';
import {
  RIPPLE_PERIOD_MS,
  startBubbleMotion,
  UNREAD_RIPPLE_PERIOD_MS,
  type BubbleMotion,
} from './bubbleMotion';
import { reportFailure } from '../../core/reportFailure';
import { useShownUnread } from '../useShownUnread';
import { useStoredAccent } from './useStoredAccent';
import './bubblePage.css';

// The unread shake, eased between each pair of poses.
const attention: Keyframe[] = [
  [0, 1],
  [-16, 1.14],
  [13, 1.02],
  [-9, 1.08],
  [5, 1],
  [0, 1],
].map(([degrees, scale]) => ({
  transform: `rotate(${degrees}deg) scale(${scale})`,
  easing: 'ease-in-out',
}));
const attentionTiming: KeyframeAnimationOptions = { duration: 700 };

/** The bubble window: the chat button on a stage of ripples, breathing and the unread shake. */
export function BubblePage() {
  const reducedMotion = useReducedMotion() ?? false;
  const accent = useStoredAccent();
  const attentionTarget = useRef<HTMLDivElement>(null);
  // One shake at a time: a rise during a shake lets it run on. Shakes started over each other
  // piled up in the web process by the thousand over a busy day.
  const shake = useRef<Animation | undefined>(undefined);

  const unread = useShownUnread(() => {
    if (!reducedMotion && shake.current?.playState !== 'running') {
      shake.current = attentionTarget.current?.animate(attention, attentionTiming);
    }
  });

  const rippleMs = useRef(RIPPLE_PERIOD_MS);
  useEffect(() => {
    rippleMs.current = unread > 0 ? UNREAD_RIPPLE_PERIOD_MS : RIPPLE_PERIOD_MS;
  }, [unread]);
  const stage = useRef<HTMLDivElement>(null);
  const ripple = useRef<HTMLSpanElement>(null);
  const lateRipple = useRef<HTMLSpanElement>(null);
  const breath = useRef<HTMLDivElement>(null);
  const motion = useRef<BubbleMotion | undefined>(undefined);
  // The shell holds the effects still while nobody can see them.
  const allowed = useRef(true);
  useDesktopEvent('bubble:motion', (payload) => {
    allowed.current = payload !== false;
    motion.current?.setAllowed(allowed.current);
  });
  useEffect(() => {
    if (reducedMotion || !ripple.current || !lateRipple.current || !breath.current) return;
    const started = startBubbleMotion({
      ripples: [ripple.current, lateRipple.current],
      breath: breath.current,
      shine: stage.current?.querySelector<HTMLElement>('.bubble-shine') ?? null,
      rippleMs: () => rippleMs.current,
    });
    started.setAllowed(allowed.current);
    motion.current = started;
    return () => {
      started.stop();
      motion.current = undefined;
    };
  }, [reducedMotion]);

  const stageClass = unread > 0 ? 'bubble-stage bubble-stage-unread' : 'bubble-stage';
  return (
    <div ref={stage} className={stageClass} style={{ '--bubble-accent': accent } as CSSProperties}>
      {!reducedMotion && (
        <>
          <span ref={ripple} className="bubble-ripple" aria-hidden="true" />
          <span ref={lateRipple} className="bubble-ripple" aria-hidden="true" />
        </>
      )}
      <div ref={breath}>
        <div ref={attentionTarget}>
          <BubbleButton
            open={false}
            unread={unread}
            accent={accent}
            onActivate={() => {
              bridge.togglePanel().catch(reportFailure('Opening the panel'));
            }}
            onDragStart={() => {
              bridge.startDragging().catch(reportFailure('Moving the bubble'));
            }}
          />
        </div>
      </div>
    </div>
  );
}
