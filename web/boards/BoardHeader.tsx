import { ExternalLink, Plus, Trash2 } from 'lucide-react';
import { PROJECTS_SITE } from '../core/config';
import { PageTourButton } from '../core/tours/TourButtons';
import { SCRUM_PAGE_TOUR } from '../core/tours/tours';
import type { Board } from './types';

interface Props {
  boards: Board[];
  board: Board;
  available: boolean;
  onBoard: (id: string) => void;
  onNewBoard: () => void;
  onDelete: () => void;
  onConnect: () => void;
  onDisconnect: () => void;
}

function ProjectControls({
  board,
  available,
  onConnect,
  onDisconnect,
}: Pick<Props, 'board' | 'available' | 'onConnect' | 'onDisconnect'>) {
  if (board.project !== null) {
    const { id, key, name } = board.project;
    return (
      <div className="scrum-project">
        <span className="scrum-dot tone-green" aria-hidden />
        <span>
          Synced with <strong>{key}</strong> · {name}
        </span>
        <a
          className="icon-button"
          href={`${PROJECTS_SITE}/projects/${id}`}
          target="_blank"
          rel="noreferrer"
          title="Open in Projects"
          aria-label="Open in Projects"
        >
          <ExternalLink size={14} aria-hidden />
        </a>
        {available && (
          <button
            type="button"
            className="scrum-link-button"
            title="Disconnect from Projects"
            aria-label="Disconnect from Projects"
            onClick={onDisconnect}
          >
            Disconnect from Projects
          </button>
        )}
      </div>
    );
  }
  if (!available) return null;
  return (
    <div className="scrum-project">
      <button type="button" className="scrum-link-button" onClick={onConnect}>
        Connect to Projects
      </button>
    </div>
  );
}

export function BoardHeader(props: Props) {
  const { boards, board, onBoard, onNewBoard, onDelete } = props;
  return (
    <header className="scrum-head">
      <div className="scrum-head-main">
        <h1>Scrum Board</h1>
        {boards.length > 1 ? (
          <select
            className="scrum-board-choice"
            aria-label="Board"
            value={board.id}
            onChange={(event) => onBoard(event.target.value)}
          >
            {boards.map((item) => (
              <option key={item.id} value={item.id}>
                {item.name}
              </option>
            ))}
          </select>
        ) : (
          <p className="scrum-board-name">{board.name}</p>
        )}
        <ProjectControls {...props} />
      </div>
      <div className="scrum-head-actions">
        <PageTourButton tourId={SCRUM_PAGE_TOUR.id} />
        <button type="button" className="btn btn-secondary" onClick={onNewBoard}>
          <Plus size={15} aria-hidden />
          Board
        </button>
        <button
          type="button"
          className="icon-button danger"
          title="Delete this board"
          aria-label="Delete this board"
          onClick={onDelete}
        >
          <Trash2 size={17} aria-hidden />
        </button>
      </div>
    </header>
  );
}
