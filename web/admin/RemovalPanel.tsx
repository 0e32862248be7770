import { useId, useState } from 'react';
import { failureText } from '../core/api/failure';
import type { CompanyApi, Member, RemovalResult } from './companyApi';
import { earliestRemovalDate, scheduledFor } from './removalDate';

interface Props {
  member: Member;
  company: CompanyApi;
  onBusy: (busy: boolean) => void;
  onDone: (result: RemovalResult) => void;
  onClose: () => void;
}

/** Removing one member, at once or from a chosen date; opened under that member's row. */
export function RemovalPanel({ member, company, onBusy, onDone, onClose }: Props) {
  const [mode, setMode] = useState<'now' | 'scheduled'>('now');
  const [date, setDate] = useState('');
  const [error, setError] = useState('');
  const [sending, setSending] = useState(false);
  // Fixed when the panel opens, like the rest of its state.
  const [earliest] = useState(() => earliestRemovalDate(Date.now()));
  const headingId = useId();
  const choiceName = useId();

  const remove = async () => {
    setSending(true);
    onBusy(true);
    setError('');
    try {
      onDone(await company.remove(member.id, mode === 'now' ? undefined : scheduledFor(date)));
    } catch (failure) {
      setError(failureText(failure, 'Failed to remove team member.'));
    } finally {
      setSending(false);
      onBusy(false);
    }
  };

  return (
    <section className="admin-removal" aria-labelledby={headingId}>
      <h3 id={headingId}>Remove {member.fullName} from your company?</h3>
      <p className="admin-note">
        This revokes their access to every module immediately (or on the date you pick). Their past
        records (orders, activity, etc.) stay intact — this doesn’t delete their account or history.
      </p>
      <div className="admin-removal-choices">
        <label>
          <input
            type="radio"
            name={choiceName}
            checked={mode === 'now'}
            onChange={() => setMode('now')}
          />
          Remove immediately
        </label>
        <label>
          <input
            type="radio"
            name={choiceName}
            checked={mode === 'scheduled'}
            onChange={() => setMode('scheduled')}
          />
          Schedule for
        </label>
        <input
          type="date"
          aria-label="Removal date"
          min={earliest}
          value={date}
          onFocus={() => setMode('scheduled')}
          onChange={(event) => {
            setMode('scheduled');
            setDate(event.target.value);
          }}
        />
      </div>
      {error !== '' && (
        <p className="admin-error" role="alert">
          {error}
        </p>
      )}
      <div className="admin-removal-actions">
        <button
          type="button"
          className="admin-danger-button"
          disabled={sending || (mode === 'scheduled' && date === '')}
          onClick={() => void remove()}
        >
          {mode === 'now' ? 'Remove Now' : 'Schedule Removal'}
        </button>
        <button type="button" className="admin-plain-button" onClick={onClose}>
          Cancel
        </button>
      </div>
    </section>
  );
}
