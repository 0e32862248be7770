import type { DragEvent } from 'react';
import { Avatar } from '../core/ui/Avatar';
import { TaskChips } from './TaskChips';
import type { Task } from './types';

interface Props {
  task: Task;
  dragging: boolean;
  onOpen: () => void;
  onDragStart: (event: DragEvent<HTMLDivElement>) => void;
  onDragEnd: () => void;
}

export function TaskCard({ task, dragging, onOpen, onDragStart, onDragEnd }: Props) {
  return (
    <div
      className={`scrum-card${dragging ? ' dragging' : ''}${task.status === 'DONE' ? ' done' : ''}`}
      role="button"
      tabIndex={0}
      aria-label={`Open task ${task.title}`}
      data-task-id={task.id}
      draggable
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        event.preventDefault();
        onOpen();
      }}
    >
      <p className="scrum-card-title">{task.title}</p>
      <div className="scrum-card-chips">
        <TaskChips task={task} />
        {task.assignee !== null && (
          <span className="scrum-card-assignee" title={task.assignee.fullName}>
            <Avatar name={task.assignee.fullName} url={task.assignee.avatarUrl} size={22} />
          </span>
        )}
      </div>
    </div>
  );
}
