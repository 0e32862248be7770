import { useEffect, useRef } from 'react';

/**
 * While a viewer is open its close button holds the focus; on closing, the element that
 * had the focus before gets it back.
 */
export function useFocusReturn<T extends HTMLElement>(open: boolean) {
  const closeButton = useRef<T>(null);
  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement;
    closeButton.current?.focus();
    return () => {
      if (previous instanceof HTMLElement) previous.focus();
    };
  }, [open]);
  return closeButton;
}
