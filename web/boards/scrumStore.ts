import { createBoardActions } from './boardActions';
import { createBoardLoading } from './boardLoading';
import type { ScrumApi } from './scrumApi';
import { createStoreCore } from './scrumStoreCore';
import { createSprintActions } from './sprintActions';
import { createTaskActions } from './taskActions';
import type { Board, Person, ProjectOptions, Sprint, Task, View } from './types';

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

/**
 * The scrum page's data and its operations. Task changes show at once and are put back when
 * the service refuses them; a reply for a board or view that is no longer shown is dropped.
 */
export function createScrumStore({ api, me, alert }: ScrumStoreDeps) {
  const core = createStoreCore(
    {
      boards: null,
      boardId: null,
      sprints: null,
      view: null,
      tasks: null,
      members: [me],
      options: NO_OPTIONS,
      sprintsFailure: null,
      tasksFailure: null,
    },
    alert,
  );
  const loading = createBoardLoading(core, api, me);

  return {
    subscribe: core.subscribe,
    snapshot: core.state,
    open: loading.open,
    selectBoard: loading.selectBoard,
    setView: loading.setView,
    ...createBoardActions(core, api, loading),
    ...createSprintActions(core, api, loading),
    ...createTaskActions(core, api),
  };
}

export type ScrumStore = ReturnType<typeof createScrumStore>;
