import type { QueuedDialog } from './dialogTypes';

/** A dialog's button texts, and whether it asks about something that cannot be undone. */
export function dialogLabels(dialog: QueuedDialog) {
  return {
    danger: dialog.kind === 'confirm' && dialog.options.danger === true,
    confirmLabel:
      dialog.kind === 'alert'
        ? 'OK'
        : (dialog.options.confirmLabel ?? (dialog.kind === 'prompt' ? 'Save' : 'Confirm')),
    cancelLabel: dialog.kind === 'confirm' ? (dialog.options.cancelLabel ?? 'Cancel') : 'Cancel',
  };
}
