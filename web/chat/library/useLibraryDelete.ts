import { useState } from 'react';
import { useDialogs } from '../../core/dialogs/dialogContext';
import { failureText } from '../ChatModal';
import { chatApi } from '../chatApi';
import type { LibraryItem } from '../types';
import { deleteQuestion, kindWord } from './libraryItems';

/** Deletes a file after asking; a refusal is told in a dialog. */
export function useLibraryDelete(myId: string, onDeleted: (item: LibraryItem) => void) {
  const dialogs = useDialogs();
  const [deletingId, setDeletingId] = useState<string | null>(null);

  const remove = async (item: LibraryItem) => {
    const confirmed = await dialogs.confirm(deleteQuestion(item, myId));
    if (!confirmed) return;
    setDeletingId(item.id);
    try {
      await chatApi.attachments.remove(item.id);
      onDeleted(item);
    } catch (failure) {
      await dialogs.alert({
        title: `Couldn't delete the ${kindWord(item)}`,
        message: failureText(failure, 'Please try again.'),
      });
    } finally {
      setDeletingId(null);
    }
  };

  return { deletingId, remove };
}
