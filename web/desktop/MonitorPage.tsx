import { Eye } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useDesktopEvent } from './bridge';
import './monitorPage.css';

/** How long the pill stays red after a reading. */
export const FLASH_MS = 700;

/** The indicator window's pill: "Monitored by Orvane", flashing red at each reading. */
export function MonitorPage() {
  const [flashing, setFlashing] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useDesktopEvent('monitor:flash', () => {
    clearTimeout(timer.current);
    setFlashing(true);
    timer.current = setTimeout(() => setFlashing(false), FLASH_MS);
  });
  useEffect(() => () => clearTimeout(timer.current), []);

  return (
    <div className="monitor-stage">
      <div className={flashing ? 'monitor-pill monitor-pill-flashing' : 'monitor-pill'}>
        <span className="monitor-dot" aria-hidden="true" />
        <Eye size={13} strokeWidth={2.4} aria-hidden />
        <span className="monitor-text">Monitored by Orvane</span>
      </div>
    </div>
  );
}
