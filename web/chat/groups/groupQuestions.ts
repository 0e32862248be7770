import type { ConfirmOptions } from '../../core/dialogs/dialogTypes';

/** The question before a member leaves or is removed; `leaving` when it is the person. */
export function removalQuestion(fullName: string, leaving: boolean): ConfirmOptions {
  return leaving
    ? {
        title: 'Leave this group?',
        message: "You won't see new messages unless someone adds you back.",
        confirmLabel: 'Leave',
        danger: true,
      }
    : {
        title: `Remove ${fullName}?`,
        message: "They'll lose access to this group's messages.",
        confirmLabel: 'Remove',
        danger: true,
      };
}

/** The question before a group is archived, or restored when it is archived. */
export function archiveQuestion(archived: boolean): ConfirmOptions {
  return archived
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
      };
}
