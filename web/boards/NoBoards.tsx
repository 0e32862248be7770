import { LayoutGrid } from 'lucide-react';
import type { ReactNode } from 'react';

/** What the page shows before there is a board: an invitation to create the first one. */
export function NoBoards({ onCreate, children }: { onCreate: () => void; children: ReactNode }) {
  return (
    <div className="scrum-page">
      <div className="scrum-empty">
        <LayoutGrid size={40} aria-hidden />
        <h2>Plan your team’s work</h2>
        <p>Create a board, add tasks, and run them in sprints.</p>
        <button type="button" className="btn btn-primary" onClick={onCreate}>
          Create your first board
        </button>
      </div>
      {children}
    </div>
  );
}
