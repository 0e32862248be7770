import { useState } from 'react';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { ChannelType } from '../types';

/**
 * The New conversation form: direct (one person) or group (a name and several people), and
 * its creation, refused before anything is sent when a group has no name.
 */
export function useNewConversation(onCreated: (channelId: string) => void) {
  const [kind, setKind] = useState<ChannelType>('DIRECT');
  const [name, setName] = useState('');
  const [picks, setPicks] = useState<string[]>([]);
  const [error, setError] = useState('');
  const [creating, setCreating] = useState(false);

  const chooseKind = (next: ChannelType) => {
    setKind(next);
    setPicks([]);
  };

  const toggle = (id: string) => {
    if (kind === 'DIRECT') setPicks([id]);
    else
      setPicks((current) =>
        current.includes(id) ? current.filter((p) => p !== id) : [...current, id],
      );
  };

  const start = async () => {
    if (picks.length === 0) return;
    if (kind === 'GROUP' && name.trim() === '') {
      setError('Give the group a name.');
      return;
    }
    setError('');
    setCreating(true);
    try {
      const channel = await chatApi.channels.create({ type: kind, name, memberIds: picks });
      onCreated(channel.id);
    } catch (failure) {
      setError(failureText(failure, 'Failed to create conversation.'));
    } finally {
      setCreating(false);
    }
  };

  return { kind, chooseKind, name, setName, picks, toggle, error, creating, start };
}
