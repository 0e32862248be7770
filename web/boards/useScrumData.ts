import { useEffect, useState, useSyncExternalStore } from 'react';
import { useSearchParams } from 'react-router';
import { useDialogs } from '../core/dialogs/dialogContext';
import { useSession } from '../core/session/sessionContext';
import type { ScrumApi } from './scrumApi';
import { createScrumStore } from './scrumStore';
import type { Person } from './types';

/**
 * The page's store, made once for the signed-in user and opened on the board the address names,
 * with its current state.
 */
export function useScrumData(api: ScrumApi) {
  const { user } = useSession();
  const dialogs = useDialogs();
  const [params] = useSearchParams();
  const [me] = useState<Person>(() => ({
    id: user?.id ?? '',
    fullName: user?.fullName ?? '',
    avatarUrl: user?.avatarUrl ?? null,
  }));
  const [store] = useState(() =>
    createScrumStore({
      api,
      me,
      alert: (title, message) => void dialogs.alert({ title, message }),
    }),
  );
  const [wantedBoard] = useState(() => params.get('board'));
  useEffect(() => store.open(wantedBoard), [store, wantedBoard]);
  const data = useSyncExternalStore(store.subscribe, store.snapshot);
  return { me, store, data };
}
