import { useEffect, useRef, useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { deletePickedMessages } from '../batchDelete';
import { chatApi } from '../chatApi';
import type { ThreadState } from './useThread';

export function SelectionBar({ thread }: { thread: ThreadState }) {
  const dialogs = useDialogs();
  const selectAll = useRef<HTMLInputElement>(null);
  const [deleting, setDeleting] = useState(false);
  const some = thread.picked.length > 0 && !thread.allPicked;

  useEffect(() => {
    if (selectAll.current) selectAll.current.indeterminate = some;
  }, [some]);

  const deletePicked = async () => {
    setDeleting(true);
    const deleted = await deletePickedMessages(thread.picked, chatApi.messages.remove, dialogs);
    setDeleting(false);
    if (deleted === null) return;
    thread.removeMessages(deleted);
    thread.stopSelecting();
  };

  return (
    <div className="chat-selection-bar" role="toolbar" aria-label="Selected messages">
      <label>
        <input
          ref={selectAll}
          type="checkbox"
          checked={thread.allPicked}
          onChange={thread.toggleAll}
        />
        Select all
      </label>
      <span className="chat-selection-count">{thread.picked.length} selected</span>
      <button
        type="button"
        className="chat-danger"
        disabled={thread.picked.length === 0 || deleting}
        onClick={() => void deletePicked()}
      >
        Delete
      </button>
      <button type="button" className="chat-secondary" onClick={thread.stopSelecting}>
        Cancel
      </button>
    </div>
  );
}
