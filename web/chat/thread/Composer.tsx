import { SendHorizontal } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { Spinner } from '../../core/ui/Spinner';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';

interface Props {
  channelId: string;
  /** Kept by the page, so it survives a change of conversation. */
  text: string;
  onText: (text: string) => void;
}

export function Composer({ channelId, text, onText }: Props) {
  const dialogs = useDialogs();
  const [sending, setSending] = useState(false);
  const canSend = !sending && text.trim() !== '';

  const send = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSend) return;
    setSending(true);
    try {
      // The message itself appears when the service echoes it as a live event.
      await chatApi.messages.send(channelId, { body: text });
      onText('');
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
      <input
        className="chat-composer-input"
        value={text}
        placeholder="Type a message…"
        aria-label="Message"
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
