import { Spinner } from '../../core/ui/Spinner';
import type { PeopleState } from './usePeople';

/** What stands in for the people list while it loads or after loading failed. */
export function PeopleLoading({ failure, retry }: Pick<PeopleState, 'failure' | 'retry'>) {
  if (failure === undefined) return <Spinner />;
  return (
    <div className="chat-load-failure" role="alert">
      <p>Couldn’t load people. {failure}</p>
      <button type="button" className="chat-secondary" onClick={retry}>
        Try again
      </button>
    </div>
  );
}
