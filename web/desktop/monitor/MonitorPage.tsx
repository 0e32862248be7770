import { Eye } from 'lucide-react';
import { useReducedMotion } from 'motion/react';
import { useEffect, useRef, useState } from 'react';
import { useDesktopEvent } from '../bridge';
import { startPulse } from './monitorPulse';
import './monitorPage.css';

/** How long the pill stays red after a reading. */
export const FLASH_MS = 700;

/** The indicator window's pill: "Monitored by Orvane", flashing red at each reading. */
export function MonitorPage() {
  const [flashing, setFlashing] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const dot = useRef<HTMLSpanElement>(null);
  const reducedMotion = useReducedMotion() ?? false;

  useDesktopEvent('monitor:flash', () => {
    clearTimeout(timer.current);
    setFlashing(true);
    timer.current = setTimeout(() => setFlashing(false), FLASH_MS);
  });
  useEffect(() => () => clearTimeout(timer.current), []);
  useEffect(() => {
    if (reducedMotion || !dot.current) return undefined;
    return startPulse(dot.current);
  }, [reducedMotion]);

  return (
    <div className="monitor-stage">
      <div className={flashing ? 'monitor-pill monitor-pill-flashing' : 'monitor-pill'}>
        <span ref={dot} className="monitor-dot" aria-hidden="true" />
        <Eye size={13} strokeWidth={2.4} aria-hidden />
        <span className="monitor-text">Monitored by Orvane</span>
      </div>
    </div>
  );
}
