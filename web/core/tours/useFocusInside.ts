import { useEffect, useLayoutEffect, type RefObject } from 'react';

const FOCUSABLE =
  'button:not(:disabled), [href], input:not(:disabled), [tabindex]:not([tabindex="-1"])';

/**
 * While `open`, keeps the keyboard inside `container`: focus moves in (to `initial`), Tab
 * wraps around, Escape calls `onEscape`; afterwards focus returns to where it was.
 */
export function useFocusInside(
  container: RefObject<HTMLElement | null>,
  initial: RefObject<HTMLElement | null>,
  open: boolean,
  key: unknown,
  onEscape: () => void,
): void {
  useLayoutEffect(() => {
    if (!open) return;
    const before = document.activeElement;
    initial.current?.focus();
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [open, initial]);

  // A step change can take away the focused button ("Back" on the first step).
  useLayoutEffect(() => {
    if (open && !container.current?.contains(document.activeElement)) initial.current?.focus();
  }, [open, key, container, initial]);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        onEscape();
        return;
      }
      if (event.key !== 'Tab' || container.current === null) return;
      const focusable = [...container.current.querySelectorAll<HTMLElement>(FOCUSABLE)];
      if (focusable.length === 0) return;
      const first = focusable[0]!;
      const last = focusable[focusable.length - 1]!;
      const current = document.activeElement;
      const inside = container.current.contains(current);
      if (event.shiftKey && (!inside || current === first)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (!inside || current === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [open, container, onEscape]);
}
