import { useLiveDown } from './liveStatus';
import './live.css';

/** A line at the top of the page while the live connection is being re-established. */
export function OfflineNotice() {
  const down = useLiveDown();
  if (!down) return null;
  return (
    <p className="offline-notice" role="status">
      Offline — reconnecting…
    </p>
  );
}
