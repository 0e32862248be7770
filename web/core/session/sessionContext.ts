import { createContext, useContext, type Dispatch, type SetStateAction } from 'react';
import type { User } from './user';

export interface SessionState {
  user: User | null;
  loading: boolean;
  /** True while the first check keeps failing because the service cannot be reached. */
  unreachable: boolean;
  /** Takes the new record, or a change of the current one (which never misses a concurrent change). */
  setUser: Dispatch<SetStateAction<User | null>>;
  logout: () => Promise<void>;
}

export const SessionContext = createContext<SessionState | null>(null);

export function useSession(): SessionState {
  const session = useContext(SessionContext);
  if (session === null) throw new Error('useSession needs a SessionProvider above it');
  return session;
}
