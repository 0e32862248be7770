import { useEffect } from 'react';
import { useLiveEvents } from '../../core/live/useLiveEvents';
import { eventRefreshesStore } from '../channelStore';
import { refreshChannelStore } from './unreadTotal';

/** Keeps the unread total current while a user is signed in; draws nothing. */
export function UnreadRefresher() {
  useEffect(() => {
    refreshChannelStore();
  }, []);
  useLiveEvents((event) => {
    if (eventRefreshesStore(event.type)) refreshChannelStore();
  });
  return null;
}
