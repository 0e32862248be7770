import { useReducedMotion } from 'motion/react';
import { useRef, type CSSProperties } from 'react';
import { BubbleButton } from './BubbleButton';
import { bridge } from './bridge';
import { reportFailure } from '../core/reportFailure';
import { useShownUnread } from './useShownUnread';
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

  const stageClass = unread > 0 ? 'bubble-stage bubble-stage-unread' : 'bubble-stage';
  return (
    <div className={stageClass} style={{ '--bubble-accent': accent } as CSSProperties}>
      {!reducedMotion && (
        <>
          <span className="bubble-ripple" aria-hidden="true" />
          <span className="bubble-ripple bubble-ripple-late" aria-hidden="true" />
        </>
      )}
      {/* Breathing runs as a style sheet animation: this window is always on screen and a
          per-frame script would keep the page busy forever. */}
      <div className={reducedMotion ? undefined : 'bubble-breath'}>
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
