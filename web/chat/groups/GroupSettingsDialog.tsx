import { PhotoControl } from '../../core/profile/PhotoControl';
import { ChatModal } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { Channel } from '../types';
import { GroupMembers } from './GroupMembers';
import { GroupNameField } from './GroupNameField';
import { useGroupActions, type GroupActionDeps } from './useGroupActions';
import { ChatError } from '../ChatError';

interface Props extends GroupActionDeps {
  group: Channel;
}

export function GroupSettingsDialog({ group, ...deps }: Props) {
  const actions = useGroupActions(group, deps);
  const { reloadWithGroup } = actions;
  const isArchived = group.archivedAt != null;
  const editable = group.isAdmin && !isArchived;
  return (
    <ChatModal title="Group settings" onClose={deps.onClose}>
      <PhotoControl
        name={group.name ?? 'Group'}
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
      <GroupNameField
        current={group.name}
        editable={editable}
        renaming={actions.renaming}
        onRename={(name) => void actions.rename(name)}
      />
      <GroupMembers
        group={group}
        myId={deps.myId}
        editable={editable}
        busyMember={actions.busyMember}
        onAdded={reloadWithGroup}
        onError={actions.setError}
        onToggleAdmin={(member) => void actions.toggleAdmin(member)}
        onRemove={(member) => void actions.remove(member)}
      />
      <ChatError message={actions.error} />
      {group.isAdmin && (
        <button
          type="button"
          className="chat-archive-button"
          onClick={() => void actions.toggleArchive()}
        >
          {isArchived ? 'Restore group' : 'Archive group'}
        </button>
      )}
    </ChatModal>
  );
}
