import { Trash2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { sprintMove, storyPointsValue } from './rules';
import { TicketBadge } from './TaskChips';
import type { Person, Priority, Sprint, Task, TaskChange, TaskStatus } from './types';
import { PRIORITIES, PRIORITY_LABELS, STATUS_LABELS, TASK_STATUSES } from './vocabulary';

interface Props {
  task: Task;
  me: Person;
  members: Person[];
  sprints: Sprint[];
  onChange: (change: TaskChange) => void;
  onDelete: () => void;
  onClose: () => void;
}

/** Text being edited from `value`; it starts again from the value when the value changes. */
function useDraft(value: string): [string, (text: string) => void] {
  const [draft, setDraft] = useState({ base: value, text: value });
  const text = draft.base === value ? draft.text : value;
  return [text, (next: string) => setDraft({ base: value, text: next })];
}

/** The side panel that edits one task; every field is sent as soon as it changes. */
export function TaskPanel({ task, me, members, sprints, onChange, onDelete, onClose }: Props) {
  // The edited texts follow the task when it changes underneath (a reply, a rollback).
  const [title, setTitle] = useDraft(task.title);
  const [description, setDescription] = useDraft(task.description ?? '');
  const [points, setPoints] = useDraft(task.storyPoints === null ? '' : String(task.storyPoints));
  const dueDate = task.dueDate?.slice(0, 10) ?? '';
  const [dueText, setDueText] = useDraft(dueDate);
  const closeButton = useRef<HTMLButtonElement>(null);

  useEffect(() => closeButton.current?.focus(), []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const saveTitle = () => {
    const trimmed = title.trim();
    if (trimmed === '') setTitle(task.title);
    else if (trimmed !== task.title) onChange({ title: trimmed });
  };

  const saveDescription = () => {
    const trimmed = description.trim();
    if (trimmed !== (task.description ?? '').trim())
      onChange({ description: trimmed === '' ? null : trimmed });
  };

  const savePoints = () => {
    const read = storyPointsValue(points);
    if (read === 'invalid') {
      setPoints(task.storyPoints === null ? '' : String(task.storyPoints));
      return;
    }
    setPoints(read.value === null ? '' : String(read.value));
    if (read.value !== task.storyPoints) onChange({ storyPoints: read.value });
  };

  // A date field reports every typed digit as a whole date ("0002-03-15", "0020-03-15"), so
  // a typed date is sent when the field is left or Enter pressed; a date picked from the
  // calendar is sent at once.
  const typingDueDate = useRef(false);
  const saveDueDate = (text: string) => {
    typingDueDate.current = false;
    if (text !== dueDate) onChange({ dueDate: text === '' ? null : text });
  };

  const sprintChoices = sprints.filter(
    (sprint) => sprint.status !== 'COMPLETED' || sprint.id === task.sprintId,
  );

  return (
    <div
      className="scrum-panel-backdrop"
      onMouseDown={(e) => e.target === e.currentTarget && onClose()}
    >
      <aside className="scrum-panel" role="dialog" aria-label={`Task: ${task.title}`}>
        <div className="scrum-panel-top">
          <button
            type="button"
            className="icon-button danger"
            title="Delete task"
            aria-label="Delete task"
            onClick={onDelete}
          >
            <Trash2 size={17} aria-hidden />
          </button>
          {task.ticket !== undefined && (
            <TicketBadge ticket={task.ticket} hint="Synced with Projects" />
          )}
          <button
            ref={closeButton}
            type="button"
            className="icon-button scrum-panel-close"
            title="Close (Esc)"
            aria-label="Close"
            onClick={onClose}
          >
            <X size={18} aria-hidden />
          </button>
        </div>
        <textarea
          className="scrum-panel-title"
          aria-label="Task name"
          rows={1}
          maxLength={300}
          value={title}
          onChange={(event) => setTitle(event.target.value.replace(/\n/g, ''))}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              event.currentTarget.blur();
            }
          }}
          onBlur={saveTitle}
        />
        <div className="scrum-panel-fields">
          <label>
            Status
            <select
              value={task.status}
              onChange={(event) => onChange({ status: event.target.value as TaskStatus })}
            >
              {TASK_STATUSES.map((status) => (
                <option key={status} value={status}>
                  {STATUS_LABELS[status]}
                </option>
              ))}
            </select>
          </label>
          <label>
            Assignee
            <select
              value={task.assignee?.id ?? ''}
              onChange={(event) => onChange({ assigneeId: event.target.value || null })}
            >
              <option value="">Unassigned</option>
              {members.map((person) => (
                <option key={person.id} value={person.id}>
                  {person.id === me.id ? `${person.fullName} (me)` : person.fullName}
                </option>
              ))}
            </select>
          </label>
          <label>
            Priority
            <select
              value={task.priority ?? ''}
              onChange={(event) =>
                onChange({ priority: (event.target.value || null) as Priority | null })
              }
            >
              <option value="">None</option>
              {PRIORITIES.map((priority) => (
                <option key={priority} value={priority}>
                  {PRIORITY_LABELS[priority]}
                </option>
              ))}
            </select>
          </label>
          <label>
            Due date
            <input
              type="date"
              value={dueText}
              onKeyDown={(event) => {
                typingDueDate.current = true;
                if (event.key === 'Enter') saveDueDate(event.currentTarget.value);
              }}
              onChange={(event) => {
                setDueText(event.target.value);
                if (!typingDueDate.current) saveDueDate(event.target.value);
              }}
              onBlur={(event) => saveDueDate(event.target.value)}
            />
          </label>
          <label>
            Story points
            {/* A text field: a number field reads "3e" or "-" as empty, which would clear the points. */}
            <input
              type="text"
              inputMode="numeric"
              placeholder="–"
              value={points}
              onChange={(event) => setPoints(event.target.value)}
              onBlur={savePoints}
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  savePoints();
                }
              }}
            />
          </label>
          <label>
            Sprint
            <select
              value={task.sprintId ?? ''}
              onChange={(event) => onChange(sprintMove(task, event.target.value || null))}
            >
              <option value="">Backlog</option>
              {sprintChoices.map((sprint) => (
                <option key={sprint.id} value={sprint.id}>
                  {sprint.name}
                </option>
              ))}
            </select>
          </label>
        </div>
        <label className="scrum-panel-description">
          Description
          <textarea
            placeholder="Add details, links or a checklist…"
            maxLength={20000}
            rows={8}
            value={description}
            onChange={(event) => setDescription(event.target.value)}
            onBlur={saveDescription}
          />
        </label>
      </aside>
    </div>
  );
}
