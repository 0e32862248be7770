import { useEffect, useRef } from 'react';
import { profileApi } from '../../core/profile/profileApi';
import type { User } from '../../core/session/user';
import { startAccountSoundSync } from './accountSoundSync';
import { soundSetting } from './soundSetting';

/** Keeps the message sound the same on all the person's devices; draws nothing. */
export function AccountSoundSync({ user }: { user: User }) {
  const latest = useRef(user);
  useEffect(() => {
    latest.current = user;
  });
  useEffect(
    () =>
      startAccountSoundSync(latest.current, {
        store: soundSetting,
        save: ({ soundId, volume }) => profileApi.saveMessageSound(soundId, volume),
      }),
    // Starts again only when another person signs in.
    [user.id],
  );
  return null;
}
