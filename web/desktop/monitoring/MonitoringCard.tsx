import { Eye, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { isDesktop } from '../bridge';
import { clearLog, readLog, readStatus, type LogEntry, type MonitorStatus } from './monitorStorage';
import { relativeTime } from './relativeTime';
import './monitoring.css';

/** How often the card re-reads what the agent stored. */
export const CARD_REFRESH_MS = 5000;

interface Snapshot {
  status: MonitorStatus;
  log: LogEntry[];
  now: number;
  /** Decided at each refresh, so clearing the log empties the list but keeps the card. */
  shown: boolean;
}

function snapshot(): Snapshot {
  const status = readStatus();
  const log = readLog();
  return { status, log, now: Date.now(), shown: status.enabled || log.length > 0 };
}

const entryTime = new Intl.DateTimeFormat(undefined, {
  month: 'short',
  day: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
});

function timeOf(at: string): string {
  const time = Date.parse(at);
  return Number.isNaN(time) ? '' : entryTime.format(time);
}

/** The Settings page's Monitoring card: status, last reading and upload, and the local log. */
export function MonitoringCard() {
  if (!isDesktop) return null;
  return <DesktopMonitoringCard />;
}

function DesktopMonitoringCard() {
  const [{ status, log, now, shown }, setSnapshot] = useState(snapshot);

  useEffect(() => {
    const timer = setInterval(() => setSnapshot(snapshot()), CARD_REFRESH_MS);
    return () => clearInterval(timer);
  }, []);

  if (!shown) return null;

  const clear = () => {
    clearLog();
    setSnapshot((current) => ({ ...current, log: [] }));
  };

  return (
    <section className="settings-card monitor-card" aria-label="Monitoring">
      <div className="monitor-card-header">
        <Eye size={15} className="monitor-card-icon" aria-hidden />
        <h2>Monitoring</h2>
        <span className={status.enabled ? 'monitor-badge monitor-badge-active' : 'monitor-badge'}>
          {status.enabled ? 'Active' : 'Off'}
        </span>
      </div>
      {status.enabled ? (
        <p className="settings-line">
          Your organization is monitoring activity on this company device: the app you’re using, its
          window title, and whether you’re active or idle. Never your screen, screenshots,
          keystrokes or clipboard. Last reading {relativeTime(status.lastSampleAt, now)}; last
          upload {relativeTime(status.lastUploadAt, now)}.
        </p>
      ) : (
        <p className="settings-line">
          This device isn’t being monitored. If your organization turns it on, you’ll see a notice
          and a “Monitored by Orvane” indicator at the top of your screen.
        </p>
      )}
      {log.length > 0 && (
        <>
          <div className="monitor-log-heading">
            <span>Collected on this device</span>
            <button type="button" className="btn monitor-clear" onClick={clear}>
              <Trash2 size={13} aria-hidden />
              Clear local log
            </button>
          </div>
          <ul className="monitor-log" aria-label="Collected on this device">
            {[...log].reverse().map((entry, index) => (
              <li key={`${entry.at}-${index}`}>
                <span className="monitor-log-time">{timeOf(entry.at)}</span>
                <span className="monitor-log-app">{entry.activeApp ?? 'Unknown app'}</span>
                <span className={entry.active ? 'monitor-log-active' : 'monitor-log-idle'}>
                  {entry.active ? 'active' : 'idle'}
                </span>
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
