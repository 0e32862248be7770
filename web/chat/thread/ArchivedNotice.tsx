import { ArchiveRestore } from 'lucide-react';
import { useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import type { Channel } from '../types';

interface Props {
  group: Channel;
  onRestore: (id: string) => Promise<void>;
}

/** Takes the composer's place in an archived group, which can be read but not written. */
export function ArchivedNotice({ group, onRestore }: Props) {
  const dialogs = useDialogs();
  const [restoring, setRestoring] = useState(false);

  const restore = async () => {
    setRestoring(true);
    try {
      await onRestore(group.id);
    } catch (failure) {
      void dialogs.alert({
        title: 'Group not restored',
        message: failureText(failure, 'Failed to update archive status.'),
      });
    } finally {
      setRestoring(false);
    }
  };

  return (
    <div className="chat-archived-notice" role="status">
      <p>
        {group.isAdmin
          ? 'This group is archived. Restore it to send messages again.'
          : 'This group is archived. Only its admins can restore it.'}
      </p>
      {group.isAdmin && (
        <button
          type="button"
          className="chat-primary"
          disabled={restoring}
          onClick={() => void restore()}
        >
          {restoring ? <Spinner label="Restoring" /> : <ArchiveRestore size={14} aria-hidden />}
          Restore group
        </button>
      )}
    </div>
  );
}
