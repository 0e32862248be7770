import { X } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { IconButton } from './IconButton';

interface Props {
  title: string;
  /** The dialog's accessible name, when it says more than the title. */
  label?: string;
  /** An alert dialog asks a question that must be answered before going on. */
  role?: 'dialog' | 'alertdialog';
  onClose: () => void;
  children: ReactNode;
}

/** A dialog of the chat page; a click outside it or its close button closes it. */
export function ChatModal({ title, label, role = 'dialog', onClose, children }: Props) {
  const titleId = useId();
  return (
    <div
      className="chat-modal-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <section
        className="chat-modal"
        role={role}
        aria-modal="true"
        {...(label !== undefined ? { 'aria-label': label } : { 'aria-labelledby': titleId })}
      >
        <header className="chat-modal-head">
          <h2 id={titleId}>{title}</h2>
          <IconButton label="Close" icon={X} onClick={onClose} />
        </header>
        {children}
      </section>
    </div>
  );
}

export { failureText } from '../core/api/failure';
