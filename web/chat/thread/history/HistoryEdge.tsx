import { Spinner } from '../../../core/ui/Spinner';

/** The top of a thread: a spinner while an older page loads, or the conversation's start. */
export function HistoryStart({ loading, atStart }: { loading: boolean; atStart: boolean }) {
  return (
    <div className="chat-history-edge">
      {loading ? (
        <Spinner label="Loading earlier messages" />
      ) : (
        atStart && <p>Start of the conversation</p>
      )}
    </div>
  );
}

/** The bottom of a thread that does not reach the latest message yet. */
export function HistoryEnd({ loading }: { loading: boolean }) {
  return (
    <div className="chat-history-edge">{loading && <Spinner label="Loading later messages" />}</div>
  );
}
