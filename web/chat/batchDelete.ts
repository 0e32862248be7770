const BATCH_SIZE = 4;

export interface BatchOutcome {
  deleted: string[];
  failed: string[];
}

/**
 * Deletes in the given order, a few at a time: each batch goes out together and the next
 * starts once all of it has settled, so a long selection never floods the service.
 */
export async function deleteInBatches(
  ids: readonly string[],
  remove: (id: string) => Promise<unknown>,
): Promise<BatchOutcome> {
  const outcome: BatchOutcome = { deleted: [], failed: [] };
  for (let start = 0; start < ids.length; start += BATCH_SIZE) {
    const batch = ids.slice(start, start + BATCH_SIZE);
    const results = await Promise.allSettled(batch.map((id) => remove(id)));
    results.forEach((result, index) => {
      const id = batch[index]!;
      (result.status === 'fulfilled' ? outcome.deleted : outcome.failed).push(id);
    });
  }
  return outcome;
}

export function plural(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'}`;
}

export interface DeleteDialogs {
  confirm(options: {
    title: string;
    message?: string;
    confirmLabel?: string;
    danger?: boolean;
  }): Promise<boolean>;
  alert(options: { title: string; message?: string }): Promise<void>;
}

/**
 * Asks, deletes the picks in batches and reports failures. Resolves with the ids that were
 * deleted, or null when the user declined or nothing was picked.
 */
export async function deletePickedMessages(
  picked: readonly string[],
  remove: (id: string) => Promise<unknown>,
  dialogs: DeleteDialogs,
): Promise<string[] | null> {
  if (picked.length === 0) return null;
  const confirmed = await dialogs.confirm({
    title: `Delete ${plural(picked.length, 'message')}?`,
    message: "They will be removed for everyone in this chat. This can't be undone.",
    confirmLabel: 'Delete',
    danger: true,
  });
  if (!confirmed) return null;
  const { deleted, failed } = await deleteInBatches(picked, remove);
  if (failed.length > 0) {
    void dialogs.alert({
      title: `${plural(failed.length, 'message')} not deleted`,
      message: 'Please try again.',
    });
  }
  return deleted;
}
