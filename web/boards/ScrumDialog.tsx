import { useEffect, useId, type FormEvent, type ReactNode } from 'react';

interface Props {
  title: string;
  onCancel: () => void;
  onSubmit: () => void;
  children: ReactNode;
  buttons: ReactNode;
}

/** The frame of the page's own dialogs: a titled form over a backdrop, Escape cancels. */
export function ScrumDialog({ title, onCancel, onSubmit, children, buttons }: Props) {
  const titleId = useId();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      onCancel();
    };
    // Heard before the page's own Escape handlers, which see it handled and leave it.
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [onCancel]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };

  return (
    <div
      className="dialog-backdrop"
      onMouseDown={(e) => e.target === e.currentTarget && onCancel()}
    >
      <form
        className="dialog-card scrum-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onSubmit={submit}
        noValidate
      >
        <h2 id={titleId} className="dialog-title">
          {title}
        </h2>
        {children}
        <div className="dialog-buttons">
          <button type="button" className="btn btn-secondary" onClick={onCancel}>
            Cancel
          </button>
          {buttons}
        </div>
      </form>
    </div>
  );
}

export const SYNC_TEXT =
  'Sprints become task lists and tasks stay in sync both ways: title, description, status, priority, assignee and due date. Story points stay on the board.';
