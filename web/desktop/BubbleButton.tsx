import { AnimatePresence, motion, useReducedMotion } from 'motion/react';
import { MessageCircle, X } from 'lucide-react';
import type { CSSProperties } from 'react';
import { useClickOrDrag } from './useClickOrDrag';
import './bubbleButton.css';

export interface BubbleButtonProps {
  open: boolean;
  unread: number;
  /** Any CSS colour, a variable included. */
  accent: string;
  onActivate: () => void;
  onDragStart: () => void;
}

const PRESS_SPRING = { type: 'spring', stiffness: 420, damping: 22 } as const;
const ICON_SPRING = { type: 'spring', stiffness: 500, damping: 28 } as const;
const BADGE_SPRING = { type: 'spring', stiffness: 600, damping: 18 } as const;

export function bubbleLabel(open: boolean, unread: number): string {
  if (open) return 'Close chat';
  return unread > 0 ? `Open chat, ${unread} unread` : 'Open chat';
}

export function badgeText(unread: number): string {
  return unread > 99 ? '99+' : String(unread);
}

/** The round chat button of the bubble window, also drawn inside the open panel. */
export function BubbleButton({ open, unread, accent, onActivate, onDragStart }: BubbleButtonProps) {
  const reducedMotion = useReducedMotion() ?? false;
  const pointer = useClickOrDrag({ activate: onActivate, dragStart: onDragStart });
  const icon = open ? (
    <X size={26} strokeWidth={2.4} />
  ) : (
    <MessageCircle size={28} strokeWidth={2.2} />
  );

  return (
    <motion.button
      type="button"
      className="bubble-button"
      style={{ '--bubble-accent': accent } as CSSProperties}
      aria-label={bubbleLabel(open, unread)}
      initial={false}
      animate={{ scale: open ? 0.92 : 1 }}
      whileHover={{ scale: open ? 0.98 : 1.08 }}
      whileTap={{ scale: 0.88 }}
      transition={PRESS_SPRING}
      {...pointer}
    >
      {!open && !reducedMotion && <span className="bubble-shine" aria-hidden="true" />}
      <AnimatePresence initial={false}>
        <motion.span
          key={open ? 'open' : 'closed'}
          className="bubble-icon"
          aria-hidden="true"
          initial={{ rotate: -90, scale: 0.4, opacity: 0 }}
          animate={{ rotate: 0, scale: 1, opacity: 1 }}
          exit={{ rotate: 90, scale: 0.4, opacity: 0 }}
          transition={ICON_SPRING}
        >
          <span className="bubble-icon-shadow">{icon}</span>
          {icon}
        </motion.span>
      </AnimatePresence>
      <AnimatePresence>
        {unread > 0 && (
          <motion.span
            key="badge"
            className="bubble-badge"
            aria-hidden="true"
            initial={{ scale: 0 }}
            animate={{ scale: 1 }}
            exit={{ scale: 0 }}
            transition={BADGE_SPRING}
          >
            {badgeText(unread)}
          </motion.span>
        )}
      </AnimatePresence>
    </motion.button>
  );
}
