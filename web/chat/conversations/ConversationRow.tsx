import { memo } from 'react';
import { Avatar } from '../../core/ui/Avatar';
import { conversationAvatarUrl, conversationName } from '../naming';
import type { Channel, LastMessage } from '../types';

/** Every row has this height, so a long list can draw only the rows in view. */
export const ROW_HEIGHT_PX = 58;

function preview(last: LastMessage | null | undefined): string {
  if (!last) return 'No messages yet';
  const text = last.body ?? (last.attachments.length > 0 ? '📎 Attachment' : '');
  return `${last.author.fullName}: ${text}`;
}

interface Props {
  channel: Channel;
  myId: string;
  selected: boolean;
  onSelect: (id: string) => void;
}

export const ConversationRow = memo(function ConversationRow({
  channel,
  myId,
  selected,
  onSelect,
}: Props) {
  const name = conversationName(channel, myId);
  return (
    <li style={{ height: ROW_HEIGHT_PX }}>
      <button
        type="button"
        className={selected ? 'chat-row selected' : 'chat-row'}
        aria-current={selected ? 'true' : undefined}
        onClick={() => onSelect(channel.id)}
      >
        <Avatar name={name} url={conversationAvatarUrl(channel, myId)} size={38} />
        <span className="chat-row-text">
          <span className="chat-row-top">
            <span className="chat-row-name">{name}</span>
            {channel.unreadCount > 0 && (
              <span className="chat-row-unread" aria-label={`${channel.unreadCount} unread`}>
                {channel.unreadCount > 9 ? '9+' : channel.unreadCount}
              </span>
            )}
          </span>
          <span className="chat-row-preview">{preview(channel.lastMessage)}</span>
        </span>
      </button>
    </li>
  );
});
