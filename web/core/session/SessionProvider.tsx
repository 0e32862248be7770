import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { api } from '../api/client';
import { NetworkFailure } from '../api/failure';
import { logout } from './logout';
import { SessionContext, type SessionState } from './sessionContext';
import { signOut } from './signOut';
import { readToken } from './token';
import type { User } from './user';

interface Props {
  /** Runs first when the user logs out (the chat resets its unread total here). */
  onLogout?: () => void;
  children: ReactNode;
}

const START_RETRY_MS = 3000;

// A service that cannot be reached says nothing about the session. Signing out then would
// wipe every local value, and a launch at login often comes before the network is up.
function isUnreachable(failure: unknown): boolean {
  return failure instanceof NetworkFailure;
}

export function SessionProvider({ onLogout, children }: Props) {
  const [user, setUser] = useState<User | null>(null);
  // Without a stored token there is nothing to check.
  const [loading, setLoading] = useState(() => readToken() !== null);
  const [unreachable, setUnreachable] = useState(false);

  useEffect(() => {
    let active = true;
    let retry: number | undefined;

    /** Completes with false when the service could not be reached. */
    const check = async (): Promise<boolean> => {
      try {
        const me = await api.get<User>('/auth/me');
        if (active) setUser(me);
      } catch (failure) {
        if (isUnreachable(failure)) return false;
        signOut();
      }
      return true;
    };
    const firstCheck = async () => {
      const answered = await check();
      if (!active) return;
      setUnreachable(!answered);
      if (answered) setLoading(false);
      else retry = window.setTimeout(() => void firstCheck(), START_RETRY_MS);
    };

    if (readToken() !== null) void firstCheck();

    const onVisibility = () => {
      if (document.visibilityState === 'visible' && readToken() !== null) void check();
    };
    const onPageShow = (event: PageTransitionEvent) => {
      if (!event.persisted) return;
      if (readToken() === null) signOut();
      else void check();
    };
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('pageshow', onPageShow);
    return () => {
      active = false;
      window.clearTimeout(retry);
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('pageshow', onPageShow);
    };
  }, []);

  const logoutNow = useCallback(() => logout(onLogout ?? (() => undefined)), [onLogout]);
  const state = useMemo<SessionState>(
    () => ({ user, loading, unreachable, setUser, logout: logoutNow }),
    [user, loading, unreachable, logoutNow],
  );
  return <SessionContext.Provider value={state}>{children}</SessionContext.Provider>;
}
