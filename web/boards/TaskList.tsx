import { Check } from 'lucide-react';
import { Avatar } from '../core/ui/Avatar';
import { AddTaskField } from './AddTaskField';
import { StatusDot } from './StatusDot';
import { TaskChips } from './TaskChips';
import type { Task, TaskStatus } from './types';
import { BOARD_COLUMNS, STATUS_LABELS, TASK_STATUSES } from './vocabulary';

interface Props {
  tasks: Task[];
  backlog: boolean;
  openAdd: TaskStatus | null;
  setOpenAdd: (status: TaskStatus | null) => void;
  onOpenTask: (id: string) => void;
  onToggleDone: (task: Task) => void;
  onCreate: (title: string, status: TaskStatus) => Promise<boolean>;
}

/** The list layout: a group per status, or the one backlog group. */
export function TaskList({
  tasks,
  backlog,
  openAdd,
  setOpenAdd,
  onOpenTask,
  onToggleDone,
  onCreate,
}: Props) {
  // A task keeps its status when it leaves a sprint or changes in Projects, so the backlog
  // also shows a group for each other status its tasks hold.
  const groups: readonly TaskStatus[] = backlog
    ? TASK_STATUSES.filter(
        (status) => status === 'BACKLOG' || tasks.some((task) => task.status === status),
      )
    : BOARD_COLUMNS;
  return (
    <div className="scrum-list">
      {groups.map((status) => {
        const group = tasks
          .filter((task) => task.status === status)
          .sort((a, b) => a.sortOrder - b.sortOrder);
        return (
          <section key={status} className="scrum-group" aria-label={STATUS_LABELS[status]}>
            <header className="scrum-column-head">
              <StatusDot status={status} />
              <span className="scrum-column-label">{STATUS_LABELS[status]}</span>
              <span className="scrum-count">{group.length}</span>
            </header>
            <ul className="scrum-rows">
              {group.map((task) => {
                const done = task.status === 'DONE';
                return (
                  <li key={task.id} className={`scrum-row${done ? ' done' : ''}`}>
                    {!backlog && (
                      <button
                        type="button"
                        className={`scrum-check${done ? ' checked' : ''}`}
                        aria-label={
                          done ? `Mark ${task.title} not done` : `Mark ${task.title} done`
                        }
                        onClick={() => onToggleDone(task)}
                      >
                        {done && <Check size={13} aria-hidden />}
                      </button>
                    )}
                    <button
                      type="button"
                      className="scrum-row-main"
                      onClick={() => onOpenTask(task.id)}
                    >
                      <span className="scrum-row-title">{task.title}</span>
                      <span className="scrum-row-chips">
                        <TaskChips task={task} />
                      </span>
                    </button>
                    {task.assignee !== null && (
                      <span className="scrum-row-assignee" title={task.assignee.fullName}>
                        <Avatar
                          name={task.assignee.fullName}
                          url={task.assignee.avatarUrl}
                          size={24}
                        />
                      </span>
                    )}
                  </li>
                );
              })}
            </ul>
            <AddTaskField
              open={openAdd === status}
              onOpen={() => setOpenAdd(status)}
              onClose={() => setOpenAdd(null)}
              onCreate={(title) => onCreate(title, status)}
            />
          </section>
        );
      })}
    </div>
  );
}
