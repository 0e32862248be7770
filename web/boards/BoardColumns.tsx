import { Fragment, useRef, useState, type DragEvent } from 'react';
import { AddTaskField } from './AddTaskField';
import { dropIndex, edgeScrollStep } from './rules';
import { StatusDot } from './StatusDot';
import { TaskCard } from './TaskCard';
import type { Task, TaskStatus } from './types';
import { BOARD_COLUMNS, STATUS_LABELS } from './vocabulary';

interface Props {
  /** The tasks shown after filtering. */
  tasks: Task[];
  openAdd: TaskStatus | null;
  setOpenAdd: (status: TaskStatus | null) => void;
  onOpenTask: (id: string) => void;
  onMove: (id: string, status: TaskStatus, index: number) => void;
  onCreate: (title: string, status: TaskStatus) => Promise<boolean>;
}

interface Target {
  status: TaskStatus;
  index: number;
}

/** The three columns with drag and drop between them. */
export function BoardColumns({ tasks, openAdd, setOpenAdd, onOpenTask, onMove, onCreate }: Props) {
  const [dragged, setDragged] = useState<string | null>(null);
  const [target, setTarget] = useState<Target | null>(null);
  const row = useRef<HTMLDivElement>(null);

  const endDrag = () => {
    setDragged(null);
    setTarget(null);
  };

  const onDragOver = (status: TaskStatus, event: DragEvent<HTMLElement>) => {
    if (dragged === null) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
    const cards = [...event.currentTarget.querySelectorAll<HTMLElement>('[data-task-id]')].filter(
      (card) => card.dataset.taskId !== dragged,
    );
    const middles = cards.map((card) => {
      const box = card.getBoundingClientRect();
      return box.top + box.height / 2;
    });
    const index = dropIndex(middles, event.clientY);
    if (target?.status !== status || target.index !== index) setTarget({ status, index });
  };

  // In the compact panel the columns scroll sideways; a card held at the row's side scrolls
  // it, since dragover repeats while the card is held.
  const scrollAtEdge = (event: DragEvent<HTMLElement>) => {
    const element = row.current;
    if (dragged === null || element === null) return;
    const box = element.getBoundingClientRect();
    const step = edgeScrollStep(event.clientX, box.left, box.right);
    if (step !== 0) element.scrollLeft += step;
  };

  const onDragLeave = (status: TaskStatus, event: DragEvent<HTMLElement>) => {
    const next = event.relatedTarget;
    if (next instanceof Node && event.currentTarget.contains(next)) return;
    if (target?.status === status) setTarget(null);
  };

  const onDrop = (status: TaskStatus, event: DragEvent<HTMLElement>) => {
    if (dragged === null) return;
    event.preventDefault();
    const index = target?.status === status ? target.index : 0;
    onMove(dragged, status, index);
    endDrag();
  };

  return (
    <div
      ref={row}
      className={`scrum-columns${dragged !== null ? ' dragging' : ''}`}
      onDragOver={scrollAtEdge}
    >
      {BOARD_COLUMNS.map((status) => {
        const column = tasks
          .filter((task) => task.status === status)
          .sort((a, b) => a.sortOrder - b.sortOrder);
        const points = column.reduce((sum, task) => sum + (task.storyPoints ?? 0), 0);
        const others = column.filter((task) => task.id !== dragged);
        const lineAt = target?.status === status ? target.index : null;
        return (
          <section
            key={status}
            className={`scrum-column${lineAt !== null ? ' drop-target' : ''}`}
            aria-label={STATUS_LABELS[status]}
            onDragOver={(event) => onDragOver(status, event)}
            onDragLeave={(event) => onDragLeave(status, event)}
            onDrop={(event) => onDrop(status, event)}
          >
            <header className="scrum-column-head">
              <StatusDot status={status} />
              <span className="scrum-column-label">{STATUS_LABELS[status]}</span>
              <span className="scrum-count">{column.length}</span>
              {points > 0 && <span className="scrum-column-points">{points} pts</span>}
            </header>
            <div className="scrum-column-cards">
              {column.map((task) => (
                <Fragment key={task.id}>
                  {lineAt !== null && others[lineAt]?.id === task.id && (
                    <div className="scrum-drop-line" aria-hidden />
                  )}
                  <TaskCard
                    task={task}
                    dragging={task.id === dragged}
                    onOpen={() => onOpenTask(task.id)}
                    onDragStart={(event) => {
                      event.dataTransfer.setData('text/plain', task.id);
                      event.dataTransfer.effectAllowed = 'move';
                      setDragged(task.id);
                    }}
                    onDragEnd={endDrag}
                  />
                </Fragment>
              ))}
              {lineAt !== null && lineAt >= others.length && (
                <div className="scrum-drop-line" aria-hidden />
              )}
              {column.length === 0 && target === null && (
                <p className="scrum-empty-column">Drop tasks here</p>
              )}
            </div>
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
