import { useState } from 'react';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { Channel } from '../types';

interface Deps {
  onClose: () => void;
  onAdded: () => Promise<void>;
  onError: (text: string) => void;
}

/** The people picked to join a group, and adding them; a failure goes to the dialog's line. */
export function useAddMembers(group: Channel, { onClose, onAdded, onError }: Deps) {
  const [picks, setPicks] = useState<string[]>([]);
  const [adding, setAdding] = useState(false);

  const toggle = (id: string) =>
    setPicks((current) =>
      current.includes(id) ? current.filter((p) => p !== id) : [...current, id],
    );

  const add = async () => {
    onError('');
    setAdding(true);
    try {
      await chatApi.channels.addMembers(group.id, picks);
      setPicks([]);
      onClose();
      await onAdded();
    } catch (failure) {
      onError(failureText(failure, 'Failed to add members.'));
    } finally {
      setAdding(false);
    }
  };

  const cancel = () => {
    setPicks([]);
    onClose();
  };

  return { picks, toggle, adding, add, cancel };
}
