import { Check } from 'lucide-react';
import { useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { PhotoControl } from '../../core/profile/PhotoControl';
import { ChatModal, failureText } from '../ChatModal';
import { IconButton } from '../IconButton';
import { chatApi } from '../chatApi';
import type { Channel, Member } from '../types';
import { AddMembersPanel } from './AddMembersPanel';
import { MemberRow } from './MemberRow';

interface Props {
  group: Channel;
  myId: string;
  onClose: () => void;
  reloadConversations: (selectId?: string) => Promise<void>;
  restoreGroup: (id: string) => Promise<void>;
}

export function GroupSettingsDialog({
  group,
  myId,
  onClose,
  reloadConversations,
  restoreGroup,
}: Props) {
  const dialogs = useDialogs();
  const [name, setName] = useState(group.name ?? '');
  const [renaming, setRenaming] = useState(false);
  const [busyMember, setBusyMember] = useState<string | undefined>(undefined);
  const [adding, setAdding] = useState(false);
  const [error, setError] = useState('');
  const isArchived = group.archivedAt != null;
  const editable = group.isAdmin && !isArchived;
  const displayName = group.name ?? 'Group';
  const reloadWithGroup = () => reloadConversations(group.id);

  /** Runs one action of the dialog, showing its failure in the error line. */
  const run = async (action: () => Promise<void>, fallback: string) => {
    setError('');
    try {
      await action();
    } catch (failure) {
      setError(failureText(failure, fallback));
    }
  };

  const trimmed = name.trim();
  const canRename = !renaming && trimmed !== '' && trimmed !== (group.name ?? '');
  const rename = async () => {
    setRenaming(true);
    await run(async () => {
      await chatApi.channels.update(group.id, { name: trimmed });
      await reloadWithGroup();
    }, 'Failed to rename group.');
    setRenaming(false);
  };

  const onMember = async (member: Member, action: () => Promise<void>, fallback: string) => {
    setBusyMember(member.id);
    await run(action, fallback);
    setBusyMember(undefined);
  };

  const toggleAdmin = (member: Member) =>
    onMember(
      member,
      async () => {
        await chatApi.channels.setAdmin(group.id, member.id, !member.isAdmin);
        await reloadWithGroup();
      },
      'Failed to update admin status.',
    );

  const remove = async (member: Member) => {
    const leaving = member.id === myId;
    const confirmed = await dialogs.confirm(
      leaving
        ? {
            title: 'Leave this group?',
            message: "You won't see new messages unless someone adds you back.",
            confirmLabel: 'Leave',
            danger: true,
          }
        : {
            title: `Remove ${member.fullName}?`,
            message: "They'll lose access to this group's messages.",
            confirmLabel: 'Remove',
            danger: true,
          },
    );
    if (!confirmed) return;
    await onMember(
      member,
      async () => {
        await chatApi.channels.removeMember(group.id, member.id);
        if (leaving) {
          onClose();
          await reloadConversations();
        } else {
          await reloadWithGroup();
        }
      },
      'Failed to remove member.',
    );
  };

  const toggleArchive = async () => {
    const confirmed = await dialogs.confirm(
      isArchived
        ? {
            title: 'Restore this group?',
            message: 'It will move back to your conversation list.',
            confirmLabel: 'Restore',
            danger: false,
          }
        : {
            title: 'Archive this group?',
            message: 'It will move out of your conversation list.',
            confirmLabel: 'Archive',
            danger: true,
          },
    );
    if (!confirmed) return;
    await run(async () => {
      if (isArchived) {
        await restoreGroup(group.id);
        return;
      }
      await chatApi.channels.update(group.id, { archived: true });
      onClose();
      await reloadConversations();
    }, 'Failed to update archive status.');
  };

  return (
    <ChatModal title="Group settings" onClose={onClose}>
      <PhotoControl
        name={displayName}
        photoUrl={group.avatarUrl}
        size={64}
        editable={editable}
        hint={
          editable
            ? 'Everyone in the group sees this photo.'
            : 'Only group admins can change the photo.'
        }
        removeMessage="The group’s initials will show instead."
        upload={async (file, onProgress) => {
          await chatApi.channels.uploadAvatar(group.id, file, onProgress);
          await reloadWithGroup();
        }}
        remove={async () => {
          await chatApi.channels.removeAvatar(group.id);
          await reloadWithGroup();
        }}
      />

      <label className="chat-field">
        Group name
        <span className="chat-field-row">
          <input
            value={name}
            disabled={!editable}
            onChange={(event) => setName(event.target.value)}
          />
          {editable && (
            <IconButton
              label="Save name"
              icon={Check}
              disabled={!canRename}
              onClick={() => void rename()}
            />
          )}
        </span>
      </label>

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
          onAdded={reloadWithGroup}
          onError={setError}
        />
      )}
      <ul className="chat-pick-list" style={{ maxHeight: 220 }}>
        {group.members.map((member) => (
          <MemberRow
            key={member.id}
            member={member}
            isMe={member.id === myId}
            viewerIsAdmin={group.isAdmin}
            archived={isArchived}
            busy={busyMember === member.id}
            onToggleAdmin={() => void toggleAdmin(member)}
            onRemove={() => void remove(member)}
          />
        ))}
      </ul>
      {error !== '' && (
        <p className="chat-error" role="alert">
          {error}
        </p>
      )}
      {group.isAdmin && (
        <button type="button" className="chat-archive-button" onClick={() => void toggleArchive()}>
          {isArchived ? 'Restore group' : 'Archive group'}
        </button>
      )}
    </ChatModal>
  );
}
