import { useEffect, useMemo } from 'react';
import { useLiveEvents } from '../../core/live/useLiveEvents';
import { channelById } from '../channels/channels';
import { ensureNotificationPermission, showMessageNotification } from './desktopNotifications';
import { isLookingAt } from './lookingAt';
import { createMessageNotifier } from './messageNotifier';
import { listenForAudioUnlock, playMessageSound } from './soundPlayer';
import { soundSetting } from './soundSetting';

function groupName(channelId: string): string | undefined {
  const channel = channelById(channelId);
  return channel?.type === 'GROUP' ? (channel.name ?? undefined) : undefined;
}

/** Raises notifications and plays the message sound while someone is signed in; draws nothing. */
export function MessageNotifier({ userId }: { userId: string }) {
  const notify = useMemo(
    () =>
      createMessageNotifier({
        myId: userId,
        isLookingAt,
        groupName,
        showNotification: showMessageNotification,
        playSound: () => playMessageSound(soundSetting.get().soundId),
        now: Date.now,
      }),
    [userId],
  );
  useEffect(() => {
    void ensureNotificationPermission();
    return listenForAudioUnlock();
  }, []);
  useLiveEvents(notify);
  return null;
}
