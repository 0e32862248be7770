import { Plus, Search, User } from 'lucide-react';
import type { Layout } from './types';

interface Props {
  layout: Layout;
  backlog: boolean;
  onLayout: (layout: Layout) => void;
  search: string;
  onSearch: (text: string) => void;
  mineOnly: boolean;
  onMineOnly: (on: boolean) => void;
  onNewTask: () => void;
}

export function Toolbar({
  layout,
  backlog,
  onLayout,
  search,
  onSearch,
  mineOnly,
  onMineOnly,
  onNewTask,
}: Props) {
  const shown = backlog ? 'list' : layout;
  return (
    <div className="scrum-toolbar">
      <div className="scrum-switch" role="group" aria-label="View" data-tour="scrum-view-toggle">
        <button
          type="button"
          aria-pressed={shown === 'board'}
          disabled={backlog}
          title={backlog ? 'The backlog is a list; open a sprint for the board' : undefined}
          onClick={() => onLayout('board')}
        >
          Board
        </button>
        <button type="button" aria-pressed={shown === 'list'} onClick={() => onLayout('list')}>
          List
        </button>
      </div>
      <label className="scrum-search">
        <Search size={15} aria-hidden />
        <input
          type="search"
          placeholder="Search tasks"
          aria-label="Search tasks"
          value={search}
          onChange={(event) => onSearch(event.target.value)}
        />
      </label>
      <button
        type="button"
        className="btn btn-secondary scrum-mine"
        aria-pressed={mineOnly}
        onClick={() => onMineOnly(!mineOnly)}
      >
        <User size={15} aria-hidden />
        My tasks
      </button>
      <button
        type="button"
        className="btn btn-primary"
        data-tour="scrum-new-task"
        onClick={onNewTask}
      >
        <Plus size={15} aria-hidden />
        New task
      </button>
    </div>
  );
}
