import { useEffect, type ReactNode } from 'react';
import { SIGN_IN_PATH } from '../config';
import { loadPage } from '../session/loadPage';
import { useSession } from '../session/sessionContext';
import type { User } from '../session/user';
import { CentredSpinner } from '../ui/Spinner';
import { PlanPage } from './PlanPage';

const CHAT_MODULE = 'TEAM_CHAT';

interface Props {
  /** Wraps the page for users who may use the app (the layout). */
  frame: (user: User, page: ReactNode) => ReactNode;
  children: ReactNode;
}

export function SignedInGuard({ frame, children }: Props) {
  const { user, loading, unreachable } = useSession();
  const signedOut = !loading && user === null;

  useEffect(() => {
    if (signedOut) loadPage(SIGN_IN_PATH);
  }, [signedOut]);

  if (user === null) {
    return <CentredSpinner note={unreachable ? 'Can’t reach Orvane. Retrying…' : undefined} />;
  }
  if (!user.modules.includes(CHAT_MODULE)) return <PlanPage module="Team Chat" />;
  return frame(user, children);
}
