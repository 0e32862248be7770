import { bySortOrder, chooseBoard, chooseView, orderMembers } from './rules';
import type { ScrumApi } from './scrumApi';
import { failureMessage, type StoreCore } from './scrumStoreCore';
import type { Person, View } from './types';
import { BACKLOG_VIEW } from './types';

/** Loading what the page shows: boards, members, options, a board's sprints and a view's tasks. */
export function createBoardLoading(core: StoreCore, api: ScrumApi, me: Person) {
  const { set, fail, generation } = core;

  const loadOptions = () =>
    api.projectOptions().then(
      (options) => set({ options }),
      // Without options the connection stays unavailable; there is nothing to tell.
      () => undefined,
    );

  const loadTasks = async () => {
    const mine = ++generation.tasks;
    set({ tasks: null, tasksFailure: null });
    const { boardId, view } = core.state();
    if (boardId === null || view === null) return;
    try {
      const tasks = await api.listTasks(boardId, view);
      if (mine === generation.tasks) set({ tasks: bySortOrder(tasks) });
    } catch (failure) {
      if (mine !== generation.tasks) return;
      set({ tasks: [], tasksFailure: failureMessage(failure) });
    }
  };

  const setView = (view: View) => {
    set({ view });
    void loadTasks();
  };

  const loadBoard = async () => {
    const mine = ++generation.sprints;
    generation.tasks++;
    set({ sprints: null, view: null, tasks: null, sprintsFailure: null });
    const { boardId } = core.state();
    if (boardId === null) return;
    try {
      const sprints = await api.listSprints(boardId);
      if (mine !== generation.sprints) return;
      set({ sprints });
      setView(chooseView(sprints));
    } catch (failure) {
      if (mine !== generation.sprints) return;
      // The backlog does not need the sprints, so the board stays usable without them.
      set({ sprints: [], sprintsFailure: failureMessage(failure) });
      setView(BACKLOG_VIEW);
    }
  };

  const selectBoard = (boardId: string | null) => {
    set({ boardId });
    void loadBoard();
  };

  /** Loads boards, members and project options side by side. */
  const open = (wantedBoard: string | null) => {
    api.listBoards().then(
      (boards) => {
        set({ boards });
        selectBoard(chooseBoard(boards, wantedBoard));
      },
      (failure: unknown) => {
        set({ boards: [] });
        fail('Couldn’t load your boards')(failure);
      },
    );
    api.listPeople().then(
      (people) => set({ members: orderMembers(me, people) }),
      () => set({ members: [me] }),
    );
    void loadOptions();
  };

  return { open, selectBoard, setView, loadBoard, loadOptions };
}

export type BoardLoading = ReturnType<typeof createBoardLoading>;
