import { CheckCircle2, Send } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Spinner } from '../../core/ui/Spinner';
import { ChatModal, failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { Channel, LibraryItem } from '../types';
import { SharePickList } from './SharePickList';
import { MAX_SHARE_MESSAGE, togglePick } from './sharePicks';
import { ChatError } from '../ChatError';

interface Props {
  item: LibraryItem;
  myId: string;
  onClose: () => void;
}

/** Sends one file to up to twenty conversations, with an optional message. */
export function ShareDialog({ item, myId, onClose }: Props) {
  const [channels, setChannels] = useState<Channel[] | undefined>(undefined);
  const [search, setSearch] = useState('');
  const [picks, setPicks] = useState<string[]>([]);
  const [message, setMessage] = useState('');
  const [sending, setSending] = useState(false);
  const [reached, setReached] = useState<number | null>(null);
  const [error, setError] = useState('');

  useEffect(() => {
    let open = true;
    chatApi.channels.list().then(
      (list) => open && setChannels(list),
      () => open && setError('Could not load your conversations.'),
    );
    return () => {
      open = false;
    };
  }, []);

  const send = async () => {
    if (picks.length === 0 || sending) return;
    setError('');
    setSending(true);
    try {
      const sent = await chatApi.attachments.share(item.id, { channelIds: picks, body: message });
      setReached(sent.length);
    } catch (failure) {
      setError(failureText(failure, 'Failed to share.'));
    } finally {
      setSending(false);
    }
  };

  return (
    <ChatModal title="Share" label={`Share ${item.fileName}`} onClose={onClose}>
      {reached !== null ? (
        <ShareDone reached={reached} onClose={onClose} />
      ) : (
        <>
          <p className="library-share-file" title={item.fileName}>
            {item.fileName}
          </p>
          <input
            className="library-share-search"
            type="search"
            placeholder="Search conversations…"
            aria-label="Search conversations"
            value={search}
            autoFocus
            onChange={(event) => setSearch(event.target.value)}
          />
          <SharePickList
            channels={channels}
            failed={error !== ''}
            search={search}
            myId={myId}
            picks={picks}
            onToggle={(channelId) => setPicks((current) => togglePick(current, channelId))}
          />
          <textarea
            className="library-share-message"
            placeholder="Add a message (optional)"
            aria-label="Message"
            maxLength={MAX_SHARE_MESSAGE}
            value={message}
            onChange={(event) => setMessage(event.target.value)}
          />
          <ChatError message={error} />
          <button
            type="button"
            className="chat-primary"
            disabled={sending || picks.length === 0}
            onClick={() => void send()}
          >
            {sending ? <Spinner label="Sharing" /> : <Send size={16} aria-hidden />}
            {picks.length > 0 ? `Send to ${picks.length}` : 'Choose conversations'}
          </button>
        </>
      )}
    </ChatModal>
  );
}

function ShareDone({ reached, onClose }: { reached: number; onClose: () => void }) {
  return (
    <div className="library-share-done">
      <CheckCircle2 size={40} className="library-share-check" aria-hidden />
      <p>
        Shared to {reached} conversation{reached === 1 ? '' : 's'}.
      </p>
      <button type="button" className="chat-primary" onClick={onClose}>
        Done
      </button>
    </div>
  );
}
