import { Plus } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

interface Props {
  open: boolean;
  onOpen: () => void;
  onClose: () => void;
  /** Resolves true when the task was added; a failed creation keeps the typed title. */
  onCreate: (title: string) => Promise<boolean>;
}

/** "Add task" at the foot of a column or group; Enter adds and keeps the field for the next. */
export function AddTaskField({ open, onOpen, onClose, onCreate }: Props) {
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (open && !busy) input.current?.focus();
  }, [open, busy]);

  if (!open) {
    return (
      <button type="button" className="scrum-add-button" onClick={onOpen}>
        <Plus size={15} aria-hidden />
        Add task
      </button>
    );
  }

  const onKeyDown = async (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      setText('');
      onClose();
      return;
    }
    if (event.key !== 'Enter' || busy) return;
    event.preventDefault();
    const title = text.trim();
    if (title === '') return;
    setBusy(true);
    const added = await onCreate(title);
    setBusy(false);
    if (added) setText('');
  };

  return (
    <input
      ref={input}
      className="scrum-add-input"
      placeholder="Task name, then Enter"
      aria-label="Task name, then Enter"
      maxLength={300}
      value={text}
      disabled={busy}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => void onKeyDown(event)}
      onBlur={() => {
        if (text.trim() === '' && !busy) onClose();
      }}
    />
  );
}
