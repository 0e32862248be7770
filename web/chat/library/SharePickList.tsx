import { Users } from 'lucide-react';
import { Avatar } from '../../core/ui/Avatar';
import { Spinner } from '../../core/ui/Spinner';
import { conversationAvatarUrl, conversationName } from '../naming';
import type { Channel } from '../types';

interface Props {
  /** Undefined while they load. */
  channels: Channel[] | undefined;
  /** A failure to load them is shown by the dialog; no spinner then. */
  failed: boolean;
  search: string;
  myId: string;
  picks: string[];
  onToggle: (channelId: string) => void;
}

function memberLine(channel: Channel): string {
  return channel.type === 'GROUP' ? `Group · ${channel.members.length} members` : 'Direct message';
}

/** The conversations whose names match the search, each with a box to pick it. */
export function SharePickList({ channels, failed, search, myId, picks, onToggle }: Props) {
  if (channels === undefined) {
    return (
      !failed && (
        <div className="chat-list-empty">
          <Spinner />
        </div>
      )
    );
  }
  const needle = search.trim().toLowerCase();
  const shown = channels.filter((channel) =>
    conversationName(channel, myId).toLowerCase().includes(needle),
  );
  if (shown.length === 0) {
    return (
      <p className="chat-list-empty">
        <Users size={20} aria-hidden /> No conversations found.
      </p>
    );
  }
  return (
    <ul className="chat-pick-list" style={{ maxHeight: 260 }}>
      {shown.map((channel) => {
        const name = conversationName(channel, myId);
        return (
          <li key={channel.id}>
            <label className="chat-pick-row">
              <input
                type="checkbox"
                checked={picks.includes(channel.id)}
                onChange={() => onToggle(channel.id)}
              />
              <Avatar name={name} url={conversationAvatarUrl(channel, myId)} size={28} />
              <span className="chat-pick-text">
                <span>{name}</span>
                <small>{memberLine(channel)}</small>
              </span>
            </label>
          </li>
        );
      })}
    </ul>
  );
}
