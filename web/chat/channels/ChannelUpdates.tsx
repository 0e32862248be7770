import { useEffect } from 'react';
import { followChannels } from './channelEvents';

/** Keeps the channel store current while a user is signed in; draws nothing. */
export function ChannelUpdates() {
  useEffect(() => followChannels(), []);
  return null;
}
