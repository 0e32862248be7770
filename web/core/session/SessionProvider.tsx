import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { api } from '../api/client';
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

export function SessionProvider({ onLogout, children }: Props) {
  const [user, setUser] = useState<User | null>(null);
  // Without a stored token there is nothing to check.
  const [loading, setLoading] = useState(() => readToken() !== null);

  useEffect(() => {
    const check = () => api.get<User>('/auth/me').then(setUser, () => signOut());

    if (readToken() !== null) void check().finally(() => setLoading(false));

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
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('pageshow', onPageShow);
    };
  }, []);

  const logoutNow = useCallback(() => logout(onLogout ?? (() => undefined)), [onLogout]);
  const state = useMemo<SessionState>(
    () => ({ user, loading, setUser, logout: logoutNow }),
    [user, loading, logoutNow],
  );
  return <SessionContext.Provider value={state}>{children}</SessionContext.Provider>;
}
