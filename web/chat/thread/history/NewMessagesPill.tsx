import { ArrowDown } from 'lucide-react';

/** Shown while the reader is scrolled up and newer messages have arrived below. */
export function NewMessagesPill({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className="chat-new-messages" onClick={onClick}>
      <ArrowDown size={14} aria-hidden />
      New messages
    </button>
  );
}
