import { CentredSpinner } from '../core/ui/Spinner';
import { BoardColumns } from './BoardColumns';
import { isShown, noMatchText, type TaskFilter } from './rules';
import type { ScrumStore } from './scrumStore';
import { TaskList } from './TaskList';
import type { Layout, Task, TaskStatus } from './types';

interface Props {
  store: ScrumStore;
  /** Null while loading. */
  tasks: Task[] | null;
  failure: string | null;
  filter: TaskFilter;
  backlog: boolean;
  layout: Layout;
  openAdd: TaskStatus | null;
  setOpenAdd: (status: TaskStatus | null) => void;
  onOpenTask: (id: string) => void;
}

/** The view's tasks that pass the filter, as columns or as a list, with why any are missing. */
export function BoardBody({
  store,
  tasks,
  failure,
  filter,
  backlog,
  layout,
  openAdd,
  setOpenAdd,
  onOpenTask,
}: Props) {
  if (tasks === null) return <CentredSpinner />;
  const shown = tasks.filter((task) => isShown(task, filter));
  const hidesAll = tasks.length > 0 && shown.length === 0;
  return (
    <>
      {failure !== null && (
        <p className="scrum-load-failure" role="status">
          Couldn’t load the tasks. {failure}
        </p>
      )}
      {hidesAll && <p className="scrum-no-match">{noMatchText(filter)}</p>}
      {!backlog && layout === 'board' ? (
        <BoardColumns
          tasks={shown}
          openAdd={openAdd}
          setOpenAdd={setOpenAdd}
          onOpenTask={onOpenTask}
          onMove={(id, status, index) => void store.moveTask(id, status, index)}
          onCreate={store.createTask}
        />
      ) : (
        <TaskList
          tasks={shown}
          backlog={backlog}
          openAdd={openAdd}
          setOpenAdd={setOpenAdd}
          onOpenTask={onOpenTask}
          onToggleDone={(task) =>
            void store.changeTask(task.id, { status: task.status === 'DONE' ? 'TODO' : 'DONE' })
          }
          onCreate={store.createTask}
        />
      )}
    </>
  );
}
