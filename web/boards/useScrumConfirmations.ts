import { useDialogs } from '../core/dialogs/dialogContext';
import { completionMessage } from './rules';
import type { ScrumStore } from './scrumStore';
import type { Board, Sprint, Task } from './types';

/** The page's actions that ask first: each asks in a dialog and acts only when confirmed. */
export function useScrumConfirmations(store: ScrumStore, closePanel: () => void) {
  const dialogs = useDialogs();

  return {
    deleteBoard: async (board: Board) => {
      const confirmed = await dialogs.confirm({
        title: `Delete "${board.name}"?`,
        message: 'This removes all of its sprints and tasks too. This can’t be undone.',
        confirmLabel: 'Delete',
        danger: true,
      });
      if (confirmed) await store.deleteBoard(board.id);
    },

    disconnect: async (board: Board) => {
      if (board.project === null) return;
      const confirmed = await dialogs.confirm({
        title: `Disconnect from ${board.project.key}?`,
        message:
          'The board and the project both keep all their tasks; changes made meanwhile are brought across when you connect again.',
        confirmLabel: 'Disconnect',
      });
      if (confirmed) await store.disconnectProject(board.id);
    },

    newSprint: async (sprintCount: number) => {
      const name = await dialogs.prompt({
        title: 'New sprint',
        placeholder: `Sprint ${sprintCount + 1}`,
        confirmLabel: 'Create',
      });
      if (name !== null && name.trim() !== '') await store.createSprint(name.trim());
    },

    completeSprint: async (sprint: Sprint, tasks: Task[]) => {
      const confirmed = await dialogs.confirm({
        title: `Complete ${sprint.name}?`,
        message: completionMessage(tasks),
        confirmLabel: 'Complete sprint',
      });
      if (confirmed) await store.setSprintStatus(sprint, 'COMPLETED');
    },

    deleteTask: async (task: Task) => {
      const confirmed = await dialogs.confirm({
        title: 'Delete this task?',
        message: `"${task.title}" will be removed. This can’t be undone.`,
        confirmLabel: 'Delete',
        danger: true,
      });
      if (!confirmed) return;
      closePanel();
      await store.deleteTask(task.id);
    },
  };
}
