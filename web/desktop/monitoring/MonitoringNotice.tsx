import { Eye } from 'lucide-react';
import { useId } from 'react';

interface Props {
  onAcknowledge: () => void;
}

/** The one-time notice of what is recorded; the person leaves it only with its button. */
export function MonitoringNotice({ onAcknowledge }: Props) {
  const titleId = useId();
  return (
    <div className="dialog-backdrop">
      <div className="monitor-notice" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div className="monitor-notice-heading">
          <span className="monitor-notice-badge" aria-hidden="true">
            <Eye size={18} />
          </span>
          <h2 id={titleId}>This device is monitored</h2>
        </div>
        <p>
          Your organization monitors activity on this company device through Orvane Chat. While a
          “Monitored by Orvane” indicator is shown at the top of your screen, the app records:
        </p>
        <ul>
          <li>the app you’re using and its window title</li>
          <li>whether you’re active or idle</li>
        </ul>
        <p className="monitor-notice-never">
          It never captures your screen, screenshots, keystrokes, or clipboard. You can review
          exactly what was collected in Settings → Monitoring.
        </p>
        <div className="monitor-notice-buttons">
          <button type="button" className="btn btn-primary" onClick={onAcknowledge} autoFocus>
            I understand
          </button>
        </div>
      </div>
    </div>
  );
}
