import { Check, Play, Plus } from 'lucide-react';
import { sprintProgress, sprintRange } from './rules';
import type { Sprint, Task, View } from './types';
import { BACKLOG_VIEW } from './types';
import { SPRINT_STATUS_LABELS } from './vocabulary';

interface Props {
  sprints: Sprint[];
  view: View;
  /** The unfiltered tasks of the view, when loaded. */
  tasks: Task[] | null;
  /** Why the sprints could not be loaded, if they could not. */
  failure: string | null;
  onView: (view: View) => void;
  onStart: (sprint: Sprint) => void;
  onComplete: (sprint: Sprint) => void;
  onNewSprint: () => void;
}

export function SprintBar({
  sprints,
  view,
  tasks,
  failure,
  onView,
  onStart,
  onComplete,
  onNewSprint,
}: Props) {
  const sprint = sprints.find((item) => item.id === view) ?? null;
  const open = sprints.filter((item) => item.status !== 'COMPLETED');
  const completed = sprints.filter((item) => item.status === 'COMPLETED');
  const range = sprint && sprintRange(sprint, new Date());
  const progress = sprint && tasks ? sprintProgress(tasks) : null;

  return (
    <div className="scrum-sprint-bar" data-tour="scrum-sprint-bar">
      <select
        className="scrum-view-choice"
        aria-label="Sprint"
        value={view}
        onChange={(event) => onView(event.target.value)}
      >
        <option value={BACKLOG_VIEW}>Backlog</option>
        {open.map((item) => (
          <option key={item.id} value={item.id}>
            {item.status === 'ACTIVE' ? `${item.name} (active)` : item.name}
          </option>
        ))}
        {completed.length > 0 && (
          <optgroup label="Completed">
            {completed.map((item) => (
              <option key={item.id} value={item.id}>
                {item.name}
              </option>
            ))}
          </optgroup>
        )}
      </select>
      {failure !== null && (
        <span className="scrum-load-failure" role="status">
          Couldn’t load the sprints. {failure}
        </span>
      )}
      {sprint && (
        <>
          <span className={`scrum-pill sprint-${sprint.status.toLowerCase()}`}>
            {SPRINT_STATUS_LABELS[sprint.status]}
          </span>
          {range && <span className="scrum-range">{range}</span>}
          {progress && progress.total > 0 && (
            <span
              className="scrum-progress"
              title={`${progress.done} of ${progress.total} ${progress.unit} done`}
            >
              <span className="scrum-progress-track">
                <span className="scrum-progress-fill" style={{ width: `${progress.percent}%` }} />
              </span>
              <span className="scrum-progress-text">{progress.percent}%</span>
            </span>
          )}
        </>
      )}
      <span className="scrum-sprint-actions">
        {sprint?.status === 'PLANNED' && (
          <button type="button" className="btn btn-secondary" onClick={() => onStart(sprint)}>
            <Play size={15} aria-hidden />
            Start sprint
          </button>
        )}
        {sprint?.status === 'ACTIVE' && (
          <button type="button" className="btn btn-secondary" onClick={() => onComplete(sprint)}>
            <Check size={15} aria-hidden />
            Complete sprint
          </button>
        )}
        <button type="button" className="btn btn-secondary" onClick={onNewSprint}>
          <Plus size={15} aria-hidden />
          New sprint
        </button>
      </span>
    </div>
  );
}
