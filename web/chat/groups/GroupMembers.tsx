import { useState } from 'react';
import type { Channel, Member } from '../types';
import { AddMembersPanel } from './AddMembersPanel';
import { MemberRow } from './MemberRow';

interface Props {
  group: Channel;
  myId: string;
  editable: boolean;
  busyMember: string | undefined;
  onAdded: () => Promise<void>;
  onError: (message: string) => void;
  onToggleAdmin: (member: Member) => void;
  onRemove: (member: Member) => void;
}

/** The member list, with the panel that adds people for the admins. */
export function GroupMembers({ group, myId, editable, busyMember, ...actions }: Props) {
  const [adding, setAdding] = useState(false);
  return (
    <>
      <div className="chat-members-head">
        <span className="chat-field-label">Members ({group.members.length})</span>
        {editable && !adding && (
          <button type="button" className="chat-link-button" onClick={() => setAdding(true)}>
            Add
          </button>
        )}
      </div>
      {adding && (
        <AddMembersPanel
          group={group}
          onClose={() => setAdding(false)}
          onAdded={actions.onAdded}
          onError={actions.onError}
        />
      )}
      <ul className="chat-pick-list" style={{ maxHeight: 220 }}>
        {group.members.map((member) => (
          <MemberRow
            key={member.id}
            member={member}
            isMe={member.id === myId}
            viewerIsAdmin={group.isAdmin}
            archived={group.archivedAt != null}
            busy={busyMember === member.id}
            onToggleAdmin={() => actions.onToggleAdmin(member)}
            onRemove={() => actions.onRemove(member)}
          />
        ))}
      </ul>
    </>
  );
}
