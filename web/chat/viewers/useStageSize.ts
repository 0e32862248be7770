import { useEffect, useState, type RefObject } from 'react';
import type { Size } from './pageCanvas';

function innerSize(element: HTMLElement): Size {
  const style = getComputedStyle(element);
  const padX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  const padY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
  return {
    width: Math.floor(element.clientWidth - (padX || 0)),
    height: Math.floor(element.clientHeight - (padY || 0)),
  };
}

/** The element's inner size, watched for resizes; changes under a pixel are ignored. */
export function useStageSize(ref: RefObject<HTMLElement | null>): Size | null {
  const [size, setSize] = useState<Size | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const next = innerSize(element);
      setSize((current) =>
        current !== null &&
        Math.abs(current.width - next.width) < 1 &&
        Math.abs(current.height - next.height) < 1
          ? current
          : next,
      );
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}
