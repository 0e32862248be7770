import { SendHorizontal } from 'lucide-react';
import { useState, type Dispatch, type FormEvent, type SetStateAction } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import { isTooLong, MESSAGE_TOO_LONG } from '../messageLength';

interface Props {
  channelId: string;
  /** Kept by the page, so it survives a change of conversation. */
  text: string;
  onText: Dispatch<SetStateAction<string>>;
}

/** What stays in the field once `sent` is delivered: only text typed after it. */
function textAfterSend(current: string, sent: string): string {
  return current.startsWith(sent) ? current.slice(sent.length) : current;
}

export function Composer({ channelId, text, onText }: Props) {
  const dialogs = useDialogs();
  const [sending, setSending] = useState(false);
  const tooLong = isTooLong(text);
  const canSend = !sending && text.trim() !== '' && !tooLong;

  const send = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSend) return;
    const sent = text;
    setSending(true);
    try {
      // The message itself appears when the service echoes it as a live event.
      await chatApi.messages.send(channelId, { body: sent });
      onText((current) => textAfterSend(current, sent));
    } catch (failure) {
      void dialogs.alert({
        title: 'Message not sent',
        message: failureText(failure, 'Failed to send message.'),
      });
    } finally {
      setSending(false);
    }
  };

  return (
    <form
      className="chat-composer"
      data-tour="chat-composer"
      onSubmit={(event) => void send(event)}
    >
      {tooLong && (
        <p className="chat-error" role="alert">
          {MESSAGE_TOO_LONG}
        </p>
      )}
      <input
        className="chat-composer-input"
        value={text}
        placeholder="Type a message…"
        aria-label="Message"
        aria-invalid={tooLong}
        onChange={(event) => onText(event.target.value)}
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
