import { useCallback, useEffect, useState } from 'react';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { ChatUser } from '../types';

export interface PeopleState {
  /** The company's people once loaded. */
  people?: ChatUser[];
  /** Why loading failed, until the next try. */
  failure?: string;
  retry: () => void;
}

/** The people one can add to a conversation, with a retry when loading them fails. */
export function usePeople(): PeopleState {
  const [state, setState] = useState<Omit<PeopleState, 'retry'>>({});
  const load = useCallback(() => {
    chatApi.users.list().then(
      (people) => setState({ people }),
      (failure: unknown) => setState({ failure: failureText(failure, 'Please try again.') }),
    );
  }, []);
  useEffect(load, [load]);
  const retry = () => {
    setState({});
    load();
  };
  return { ...state, retry };
}
