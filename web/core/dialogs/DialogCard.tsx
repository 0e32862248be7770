import { Info, TriangleAlert } from 'lucide-react';
import { useEffect, useId, useState, type FormEvent } from 'react';
import { dialogLabels } from './dialogLabels';
import type { QueuedDialog } from './dialogTypes';

interface Props {
  dialog: QueuedDialog;
  onSettled: (id: number) => void;
}

/** Escape cancels the dialog shown. */
function useEscape(cancel: () => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      cancel();
    };
    // Heard before the page's own Escape handlers, which see it handled and leave it.
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  });
}

export function DialogCard({ dialog, onSettled }: Props) {
  const titleId = useId();
  const messageId = useId();
  const [text, setText] = useState(
    dialog.kind === 'prompt' ? (dialog.options.defaultValue ?? '') : '',
  );
  const blank = dialog.kind === 'prompt' && text.trim() === '';

  const settle = (confirmed: boolean) => {
    if (dialog.kind === 'confirm') dialog.settle(confirmed);
    else if (dialog.kind === 'prompt') dialog.settle(confirmed ? text.trim() : null);
    else dialog.settle();
    onSettled(dialog.id);
  };
  const cancel = () => settle(false);

  useEscape(cancel);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!blank) settle(true);
  };

  const { options } = dialog;
  const { danger, confirmLabel, cancelLabel } = dialogLabels(dialog);
  const Icon = danger ? TriangleAlert : Info;

  return (
    <div className="dialog-backdrop" onMouseDown={(e) => e.target === e.currentTarget && cancel()}>
      <form
        className="dialog-card"
        role={dialog.kind === 'alert' ? 'dialog' : 'alertdialog'}
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={options.message ? messageId : undefined}
        onSubmit={submit}
        noValidate
      >
        <Icon className={danger ? 'dialog-icon danger' : 'dialog-icon'} size={22} aria-hidden />
        <h2 id={titleId} className="dialog-title">
          {options.title}
        </h2>
        {options.message && (
          <p id={messageId} className="dialog-message">
            {options.message}
          </p>
        )}
        {dialog.kind === 'prompt' && (
          <input
            className="dialog-input"
            aria-label={options.title}
            placeholder={dialog.options.placeholder}
            value={text}
            onChange={(event) => setText(event.target.value)}
            autoFocus
          />
        )}
        <div className="dialog-buttons">
          {dialog.kind !== 'alert' && (
            <button type="button" className="btn btn-secondary" onClick={cancel}>
              {cancelLabel}
            </button>
          )}
          <button
            type="submit"
            className={danger ? 'btn btn-danger' : 'btn btn-primary'}
            disabled={blank}
            autoFocus={dialog.kind !== 'prompt'}
          >
            {confirmLabel}
          </button>
        </div>
      </form>
    </div>
  );
}
