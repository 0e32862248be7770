import {
  applyChange,
  belongsToView,
  bySortOrder,
  chooseBoard,
  chooseView,
  moveTaskPatches,
  orderMembers,
  type TaskPatch,
} from './rules';
import type { ScrumApi } from './scrumApi';
import type {
  Board,
  Person,
  ProjectChoice,
  ProjectOptions,
  Sprint,
  SprintStatus,
  Task,
  TaskChange,
  TaskStatus,
  View,
} from './types';
import { BACKLOG_VIEW } from './types';

export const NO_OPTIONS: ProjectOptions = { available: false, projects: [], spaces: [] };

export interface ScrumState {
  /** Null until loaded. */
  boards: Board[] | null;
  boardId: string | null;
  sprints: Sprint[] | null;
  view: View | null;
  /** The tasks of the view by sort order; null until loaded. */
  tasks: Task[] | null;
  members: Person[];
  options: ProjectOptions;
  /** Why the sprints or the tasks could not be loaded; the part is then shown empty. */
  sprintsFailure: string | null;
  tasksFailure: string | null;
}

export interface ScrumStoreDeps {
  api: ScrumApi;
  me: Person;
  /** Shows a failure: the action as the title, the failure's own message or a fallback. */
  alert: (title: string, message: string) => void;
}

function failureMessage(failure: unknown): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : 'Please try again.';
}

/**
 * The scrum page's data and its operations. Task changes show at once and are put back when
 * the service refuses them; a reply for a board or view that is no longer shown is dropped.
 */
export function createScrumStore({ api, me, alert }: ScrumStoreDeps) {
  let state: ScrumState = {
    boards: null,
    boardId: null,
    sprints: null,
    view: null,
    tasks: null,
    members: [me],
    options: NO_OPTIONS,
    sprintsFailure: null,
    tasksFailure: null,
  };
  // Counts every change of board, reload or view; a reply of an older count is stale.
  let sprintGeneration = 0;
  let taskGeneration = 0;
  const subscribers = new Set<() => void>();

  const set = (changes: Partial<ScrumState>) => {
    state = { ...state, ...changes };
    subscribers.forEach((subscriber) => subscriber());
  };
  const fail = (title: string) => (failure: unknown) => alert(title, failureMessage(failure));
  const inView = (tasks: Task[]) =>
    bySortOrder(tasks.filter((task) => state.view !== null && belongsToView(task, state.view)));

  const loadOptions = () =>
    api.projectOptions().then(
      (options) => set({ options }),
      // Without options the connection stays unavailable; there is nothing to tell.
      () => undefined,
    );

  const loadTasks = async () => {
    const mine = ++taskGeneration;
    set({ tasks: null, tasksFailure: null });
    const { boardId, view } = state;
    if (boardId === null || view === null) return;
    try {
      const tasks = await api.listTasks(boardId, view);
      if (mine === taskGeneration) set({ tasks: bySortOrder(tasks) });
    } catch (failure) {
      if (mine !== taskGeneration) return;
      set({ tasks: [], tasksFailure: failureMessage(failure) });
    }
  };

  const setView = (view: View) => {
    set({ view });
    void loadTasks();
  };

  const loadBoard = async () => {
    const mine = ++sprintGeneration;
    taskGeneration++;
    set({ sprints: null, view: null, tasks: null, sprintsFailure: null });
    const { boardId } = state;
    if (boardId === null) return;
    try {
      const sprints = await api.listSprints(boardId);
      if (mine !== sprintGeneration) return;
      set({ sprints });
      setView(chooseView(sprints));
    } catch (failure) {
      if (mine !== sprintGeneration) return;
      // The backlog does not need the sprints, so the board stays usable without them.
      set({ sprints: [], sprintsFailure: failureMessage(failure) });
      setView(BACKLOG_VIEW);
    }
  };

  const selectBoard = (boardId: string | null) => {
    set({ boardId });
    void loadBoard();
  };

  const replaceBoard = (board: Board) =>
    set({ boards: state.boards?.map((item) => (item.id === board.id ? board : item)) ?? null });

  const runBatch = async (patches: TaskPatch[]) => {
    const before = state.tasks;
    if (patches.length === 0 || before === null) return;
    const mine = taskGeneration;
    const changes = new Map(patches.map((patch) => [patch.id, patch.change]));
    set({
      tasks: inView(
        before.map((task) => {
          const change = changes.get(task.id);
          return change ? applyChange(task, change, state.members) : task;
        }),
      ),
    });
    try {
      const replies = await Promise.all(
        patches.map((patch) => api.changeTask(patch.id, patch.change)),
      );
      if (mine !== taskGeneration || state.tasks === null) return;
      const served = new Map(replies.map((task) => [task.id, task]));
      set({ tasks: inView(state.tasks.map((task) => served.get(task.id) ?? task)) });
    } catch (failure) {
      if (mine === taskGeneration) set({ tasks: before });
      fail('Couldn’t save the change')(failure);
    }
  };

  return {
    subscribe: (subscriber: () => void) => {
      subscribers.add(subscriber);
      return () => {
        subscribers.delete(subscriber);
      };
    },
    snapshot: (): ScrumState => state,

    /** Loads boards, members and project options side by side. */
    open: (wantedBoard: string | null) => {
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
    },
    selectBoard,
    setView,

    createBoard: async (name: string, projectId?: string) => {
      try {
        const board = await api.createBoard(name, projectId);
        set({ boards: [...(state.boards ?? []), board] });
        selectBoard(board.id);
        if (projectId !== undefined) void loadOptions();
      } catch (failure) {
        fail('Couldn’t create the board')(failure);
      }
    },
    deleteBoard: async (id: string) => {
      try {
        await api.deleteBoard(id);
        const boards = (state.boards ?? []).filter((board) => board.id !== id);
        set({ boards });
        selectBoard(boards[0]?.id ?? null);
      } catch (failure) {
        fail('Couldn’t delete the board')(failure);
      }
    },
    /** True when connected; on failure the caller keeps its dialog open. */
    connectProject: async (id: string, choice: ProjectChoice): Promise<boolean> => {
      try {
        replaceBoard(await api.connectBoard(id, choice));
      } catch (failure) {
        fail('Couldn’t connect to Projects')(failure);
        return false;
      }
      void loadBoard();
      void loadOptions();
      return true;
    },
    disconnectProject: async (id: string) => {
      try {
        replaceBoard(await api.disconnectBoard(id));
      } catch (failure) {
        fail('Couldn’t disconnect')(failure);
        return;
      }
      void loadBoard();
      void loadOptions();
    },

    createSprint: async (name: string) => {
      const { boardId } = state;
      if (boardId === null) return;
      try {
        const sprint = await api.createSprint(boardId, name);
        if (state.boardId !== boardId) return;
        set({ sprints: [...(state.sprints ?? []), sprint] });
        setView(sprint.id);
      } catch (failure) {
        fail('Couldn’t create the sprint')(failure);
      }
    },
    setSprintStatus: async (sprint: Sprint, status: SprintStatus) => {
      try {
        const updated = await api.changeSprint(sprint.id, status);
        set({
          sprints: state.sprints?.map((item) => (item.id === updated.id ? updated : item)) ?? null,
        });
      } catch (failure) {
        fail('Couldn’t update the sprint')(failure);
      }
    },

    /** True when the service added the task. */
    createTask: async (title: string, status: TaskStatus): Promise<boolean> => {
      const { boardId, view } = state;
      if (boardId === null || view === null) return false;
      const mine = taskGeneration;
      try {
        const task = await api.createTask(
          boardId,
          title,
          status,
          view === BACKLOG_VIEW ? null : view,
        );
        if (mine === taskGeneration && state.tasks !== null) set({ tasks: [...state.tasks, task] });
        return true;
      } catch (failure) {
        fail('Couldn’t add the task')(failure);
        return false;
      }
    },
    changeTask: (id: string, change: TaskChange) => runBatch([{ id, change }]),
    moveTask: (id: string, status: TaskStatus, index: number) =>
      runBatch(moveTaskPatches(state.tasks ?? [], id, status, index)),
    deleteTask: async (id: string) => {
      const before = state.tasks;
      if (before === null) return;
      const mine = taskGeneration;
      set({ tasks: before.filter((task) => task.id !== id) });
      try {
        await api.deleteTask(id);
      } catch (failure) {
        if (mine === taskGeneration) set({ tasks: before });
        fail('Couldn’t delete the task')(failure);
      }
    },
  };
}

export type ScrumStore = ReturnType<typeof createScrumStore>;
