import { FileText, Paperclip, SendHorizontal, X } from 'lucide-react';
import { useRef, useState, type Dispatch, type FormEvent, type SetStateAction } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import { UploadProgressList } from '../attachments/UploadProgressList';
import { chatApi } from '../chatApi';
import { isTooLong, MESSAGE_TOO_LONG } from '../messageLength';
import type { ThreadUploads } from './useThreadUploads';
import { ChatError } from '../ChatError';

interface Props {
  channelId: string;
  /** Kept by the page, so it survives a change of conversation. */
  text: string;
  onText: Dispatch<SetStateAction<string>>;
  /** The page's uploads and pending attachments, which survive a change of conversation too. */
  uploads: ThreadUploads;
}

/** What stays in the field once `sent` is delivered: only text typed after it. */
function textAfterSend(current: string, sent: string): string {
  return current.startsWith(sent) ? current.slice(sent.length) : current;
}

export function Composer({ channelId, text, onText, uploads }: Props) {
  const dialogs = useDialogs();
  const chooser = useRef<HTMLInputElement>(null);
  const [sending, setSending] = useState(false);
  const { pending } = uploads;
  const tooLong = isTooLong(text);
  const canSend = !sending && (text.trim() !== '' || pending.length > 0) && !tooLong;

  const send = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSend) return;
    const sent = text;
    const attachments = pending;
    setSending(true);
    try {
      // The message itself appears when the service echoes it as a live event.
      await chatApi.messages.send(channelId, { body: sent, attachments: [...attachments] });
      onText((current) => textAfterSend(current, sent));
      uploads.sentPending(attachments);
    } catch (failure) {
      void dialogs.alert({
        title: 'Message not sent',
        message: failureText(failure, 'Failed to send message.'),
      });
    } finally {
      setSending(false);
    }
  };

  const chosen = (input: HTMLInputElement) => {
    const files = Array.from(input.files ?? []);
    // Reset at once, so choosing the same file again still counts as a change.
    input.value = '';
    void uploads.attach(files);
  };

  return (
    <form
      className="chat-composer"
      data-tour="chat-composer"
      onSubmit={(event) => void send(event)}
    >
      <UploadProgressList tracker={uploads.tracker} />
      {pending.length > 0 && (
        <ul className="pending-chips" aria-label="Attachments to send">
          {pending.map((attachment) => (
            <li key={attachment.id} className="pending-chip">
              <FileText size={14} aria-hidden />
              <span title={attachment.fileName}>{attachment.fileName}</span>
              <button
                type="button"
                aria-label={`Remove ${attachment.fileName}`}
                title="Remove"
                onClick={() => uploads.removePending(attachment.id)}
              >
                <X size={12} aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      )}
      <ChatError message={tooLong ? MESSAGE_TOO_LONG : null} />
      <input
        ref={chooser}
        type="file"
        multiple
        hidden
        aria-label="Choose files"
        onChange={(event) => chosen(event.currentTarget)}
      />
      <button
        type="button"
        className="chat-attach"
        title="Attach files (or drag them into the chat)"
        aria-label="Attach files (or drag them into the chat)"
        disabled={uploads.uploading}
        onClick={() => chooser.current?.click()}
      >
        {uploads.uploading ? <Spinner label="Uploading" /> : <Paperclip size={18} aria-hidden />}
      </button>
      <input
        className="chat-composer-input"
        spellCheck
        value={text}
        placeholder="Type a message…"
        aria-label="Message"
        aria-invalid={tooLong}
        onChange={(event) => onText(event.target.value)}
        onPaste={(event) => {
          // Pasted pictures and files are attached as the paperclip does; text pastes as ever.
          const files = Array.from(event.clipboardData.files);
          if (files.length === 0) return;
          event.preventDefault();
          void uploads.attach(files);
        }}
      />
      <button
        type="submit"
        className="chat-send"
        title="Send"
        aria-label="Send"
        disabled={!canSend}
      >
        {sending ? <Spinner label="Sending" /> : <SendHorizontal size={18} aria-hidden />}
      </button>
    </form>
  );
}
