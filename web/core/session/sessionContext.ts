import { createContext, useContext } from 'react';
import type { User } from './user';

export interface SessionState {
  user: User | null;
  loading: boolean;
  /** True while the first check keeps failing because the service cannot be reached. */
  unreachable: boolean;
  setUser: (user: User | null) => void;
  logout: () => Promise<void>;
}

export const SessionContext = createContext<SessionState | null>(null);

export function useSession(): SessionState {
  const session = useContext(SessionContext);
  if (session === null) throw new Error('useSession needs a SessionProvider above it');
  return session;
}
