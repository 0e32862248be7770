import type { BoardLoading } from './boardLoading';
import type { ScrumApi } from './scrumApi';
import type { StoreCore } from './scrumStoreCore';
import type { Sprint, SprintStatus } from './types';

/** Creating sprints and moving them through their statuses. */
export function createSprintActions(core: StoreCore, api: ScrumApi, loading: BoardLoading) {
  const { set, fail } = core;

  return {
    createSprint: async (name: string) => {
      const { boardId } = core.state();
      if (boardId === null) return;
      try {
        const sprint = await api.createSprint(boardId, name);
        if (core.state().boardId !== boardId) return;
        set({ sprints: [...(core.state().sprints ?? []), sprint] });
        loading.setView(sprint.id);
      } catch (failure) {
        fail('Couldn’t create the sprint')(failure);
      }
    },
    setSprintStatus: async (sprint: Sprint, status: SprintStatus) => {
      try {
        const updated = await api.changeSprint(sprint.id, status);
        set({
          sprints:
            core.state().sprints?.map((item) => (item.id === updated.id ? updated : item)) ?? null,
        });
      } catch (failure) {
        fail('Couldn’t update the sprint')(failure);
      }
    },
  };
}
