import type { Variants } from 'motion/react';

export type CardVariant = 'closed' | 'open' | 'resizing';

const ordinary: Variants = {
  closed: {
    opacity: 0,
    scale: 0.2,
    borderRadius: 200,
    transition: { duration: 0.2, ease: [0.4, 0, 1, 1] },
  },
  open: {
    opacity: 1,
    scale: 1,
    borderRadius: 16,
    transition: {
      type: 'spring',
      stiffness: 380,
      damping: 30,
      mass: 0.9,
      opacity: { duration: 0.18 },
    },
  },
  resizing: { opacity: 0, scale: 0.97, transition: { duration: 0.12 } },
};

// Reduced motion only fades: no scaling and no change of the corners.
const reduced: Variants = {
  closed: { opacity: 0, scale: 1, borderRadius: 16, transition: { duration: 0.12 } },
  open: { opacity: 1, scale: 1, borderRadius: 16, transition: { duration: 0.15 } },
  resizing: { opacity: 0, scale: 1, borderRadius: 16, transition: { duration: 0.1 } },
};

export function cardVariants(reducedMotion: boolean): Variants {
  return reducedMotion ? reduced : ordinary;
}
