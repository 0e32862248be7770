import { applyChange, moveTaskPatches, type TaskPatch } from './rules';
import type { ScrumApi } from './scrumApi';
import type { StoreCore } from './scrumStoreCore';
import type { TaskChange, TaskStatus } from './types';
import { BACKLOG_VIEW } from './types';

/** Adding, changing, moving and deleting tasks; a change shows at once and is put back if refused. */
export function createTaskActions(core: StoreCore, api: ScrumApi) {
  const { set, fail, inView, generation } = core;

  const runBatch = async (patches: TaskPatch[]) => {
    const before = core.state().tasks;
    if (patches.length === 0 || before === null) return;
    const mine = generation.tasks;
    const changes = new Map(patches.map((patch) => [patch.id, patch.change]));
    set({
      tasks: inView(
        before.map((task) => {
          const change = changes.get(task.id);
          return change ? applyChange(task, change, core.state().members) : task;
        }),
      ),
    });
    try {
      const replies = await Promise.all(
        patches.map((patch) => api.changeTask(patch.id, patch.change)),
      );
      const { tasks } = core.state();
      if (mine !== generation.tasks || tasks === null) return;
      const served = new Map(replies.map((task) => [task.id, task]));
      set({ tasks: inView(tasks.map((task) => served.get(task.id) ?? task)) });
    } catch (failure) {
      if (mine === generation.tasks) set({ tasks: before });
      fail('Couldn’t save the change')(failure);
    }
  };

  return {
    /** True when the service added the task. */
    createTask: async (title: string, status: TaskStatus): Promise<boolean> => {
      const { boardId, view } = core.state();
      if (boardId === null || view === null) return false;
      const mine = generation.tasks;
      try {
        const task = await api.createTask(
          boardId,
          title,
          status,
          view === BACKLOG_VIEW ? null : view,
        );
        const { tasks } = core.state();
        if (mine === generation.tasks && tasks !== null) set({ tasks: [...tasks, task] });
        return true;
      } catch (failure) {
        fail('Couldn’t add the task')(failure);
        return false;
      }
    },
    changeTask: (id: string, change: TaskChange) => runBatch([{ id, change }]),
    moveTask: (id: string, status: TaskStatus, index: number) =>
      runBatch(moveTaskPatches(core.state().tasks ?? [], id, status, index)),
    deleteTask: async (id: string) => {
      const before = core.state().tasks;
      if (before === null) return;
      const mine = generation.tasks;
      set({ tasks: before.filter((task) => task.id !== id) });
      try {
        await api.deleteTask(id);
      } catch (failure) {
        if (mine === generation.tasks) set({ tasks: before });
        fail('Couldn’t delete the task')(failure);
      }
    },
  };
}
