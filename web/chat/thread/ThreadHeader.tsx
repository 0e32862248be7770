import { CheckSquare, Menu, Settings } from 'lucide-react';
import { Avatar } from '../../core/ui/Avatar';
import { IconButton } from '../IconButton';
import { conversationAvatarUrl, conversationName } from '../naming';
import type { Channel } from '../types';

interface Props {
  conversation: Channel;
  myId: string;
  canSelect: boolean;
  onStartSelecting: () => void;
  onOpenDrawer: () => void;
  onOpenSettings: () => void;
}

export function ThreadHeader({
  conversation,
  myId,
  canSelect,
  onStartSelecting,
  onOpenDrawer,
  onOpenSettings,
}: Props) {
  const name = conversationName(conversation, myId);
  const isGroup = conversation.type === 'GROUP';
  return (
    <header className="chat-thread-head">
      <IconButton
        label="Conversations"
        icon={Menu}
        className="chat-drawer-open-icon"
        onClick={onOpenDrawer}
      />
      <Avatar name={name} url={conversationAvatarUrl(conversation, myId)} size={38} />
      <div className="chat-thread-title">
        <h2>
          {name}
          {conversation.archivedAt != null && <span className="chat-badge">Archived</span>}
        </h2>
        {isGroup && (
          <p className="chat-thread-members">
            {conversation.members.map((member) => member.fullName).join(', ')}
          </p>
        )}
      </div>
      {canSelect && (
        <IconButton label="Select messages" icon={CheckSquare} onClick={onStartSelecting} />
      )}
      {isGroup && <IconButton label="Group settings" icon={Settings} onClick={onOpenSettings} />}
    </header>
  );
}
