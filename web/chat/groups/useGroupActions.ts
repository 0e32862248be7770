import { useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { Channel, Member } from '../types';
import { archiveQuestion, removalQuestion } from './groupQuestions';

export interface GroupActionDeps {
  myId: string;
  onClose: () => void;
  reloadConversations: (selectId?: string) => Promise<void>;
  restoreGroup: (id: string) => Promise<void>;
}

/**
 * What the group settings dialog does to its group: each action reloads the list with the
 * group selected (or without it once the person has left it) and shows its failure in the
 * dialog's one error line.
 */
export function useGroupActions(group: Channel, deps: GroupActionDeps) {
  const { myId, onClose, reloadConversations, restoreGroup } = deps;
  const dialogs = useDialogs();
  const [renaming, setRenaming] = useState(false);
  const [busyMember, setBusyMember] = useState<string | undefined>(undefined);
  const [error, setError] = useState('');
  const isArchived = group.archivedAt != null;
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

  const rename = async (name: string) => {
    setRenaming(true);
    await run(async () => {
      await chatApi.channels.update(group.id, { name });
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
    if (!(await dialogs.confirm(removalQuestion(member.fullName, leaving)))) return;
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
    if (!(await dialogs.confirm(archiveQuestion(isArchived)))) return;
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

  return {
    error,
    setError,
    renaming,
    rename,
    busyMember,
    toggleAdmin,
    remove,
    toggleArchive,
    reloadWithGroup,
  };
}
