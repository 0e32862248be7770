import type { ReactNode } from 'react';
import { Navigate } from 'react-router';
import { useSession } from '../session/sessionContext';
import { isAdmin } from '../session/user';

/** Sends users who are not company administrators back to the chat. */
export function AdminGuard({ children }: { children: ReactNode }) {
  const { user } = useSession();
  if (user !== null && !isAdmin(user)) return <Navigate to="/" replace />;
  return children;
}
