import { LogOut, Shield, ShieldOff, UserMinus } from 'lucide-react';
import { Avatar } from '../../core/ui/Avatar';
import { IconButton } from '../IconButton';
import type { Member } from '../types';

interface Props {
  member: Member;
  isMe: boolean;
  viewerIsAdmin: boolean;
  archived: boolean;
  busy: boolean;
  onToggleAdmin: () => void;
  onRemove: () => void;
}

export function MemberRow({
  member,
  isMe,
  viewerIsAdmin,
  archived,
  busy,
  onToggleAdmin,
  onRemove,
}: Props) {
  return (
    <li className="chat-member-row">
      <Avatar name={member.fullName} url={member.avatarUrl} size={28} />
      <span className="chat-member-name">
        {member.fullName}
        {isMe && ' (you)'}
      </span>
      {member.isAdmin && <span className="chat-badge">Admin</span>}
      {!archived && viewerIsAdmin && (
        <IconButton
          label={member.isAdmin ? 'Remove admin' : 'Make admin'}
          icon={member.isAdmin ? ShieldOff : Shield}
          size={16}
          disabled={busy}
          onClick={onToggleAdmin}
        />
      )}
      {!archived && (viewerIsAdmin || isMe) && (
        <IconButton
          label={isMe ? 'Leave group' : 'Remove member'}
          icon={isMe ? LogOut : UserMinus}
          size={16}
          className="danger"
          disabled={busy}
          onClick={onRemove}
        />
      )}
    </li>
  );
}
