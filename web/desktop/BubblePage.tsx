import { useAnimate, useReducedMotion } from 'motion/react';
import { useRef, useState, type CSSProperties } from 'react';
import { BubbleButton } from './BubbleButton';
import { bridge, useDesktopEvent } from './bridge';
import { reportFailure } from '../core/reportFailure';
import { unreadCount } from './unreadCount';
import { useStoredAccent } from './useStoredAccent';
import './bubblePage.css';

const attention = {
  rotate: [0, -16, 13, -9, 5, 0],
  scale: [1, 1.14, 1.02, 1.08, 1, 1],
};
const attentionTransition = { duration: 0.7, ease: 'easeInOut' } as const;

/** The bubble window: the chat button on a stage of ripples, breathing and the unread shake. */
export function BubblePage() {
  const reducedMotion = useReducedMotion() ?? false;
  const accent = useStoredAccent();
  const [unread, setUnread] = useState(0);
  const previous = useRef(0);
  const [attentionScope, animate] = useAnimate<HTMLDivElement>();

  useDesktopEvent('unread', (payload) => {
    const count = unreadCount(payload);
    if (count === null) return;
    if (count > previous.current && !reducedMotion) {
      void animate(attentionScope.current, attention, attentionTransition);
    }
    previous.current = count;
    setUnread(count);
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
        <div ref={attentionScope}>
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
