import { useEffect, useRef } from 'react';
import { profileApi } from '../../core/profile/profileApi';
import { useSession } from '../../core/session/sessionContext';
import type { User } from '../../core/session/user';
import { startAccountSoundSync } from './accountSoundSync';
import { soundSetting } from './soundSetting';

/** Keeps the message sound the same on all the person's devices; draws nothing. */
export function AccountSoundSync({ user }: { user: User }) {
  const { setUser } = useSession();
  const latest = useRef(user);
  useEffect(() => {
    latest.current = user;
  });
  useEffect(
    () =>
      startAccountSoundSync(latest.current, {
        store: soundSetting,
        // The session's record follows, so a later start reads the saved sound, not the old one.
        save: async ({ soundId, volume }) => {
          const saved = await profileApi.saveMessageSound(soundId, volume);
          setUser((current) => current && { ...current, ...saved });
        },
      }),
    // Starts again only when another person signs in.
    [user.id, setUser],
  );
  return null;
}
