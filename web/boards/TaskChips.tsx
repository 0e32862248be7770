import { Flag } from 'lucide-react';
import { dueChip } from './rules';
import type { Task } from './types';
import { PRIORITY_LABELS, PRIORITY_TONES } from './vocabulary';

export function TicketBadge({ ticket, hint }: { ticket: string; hint: string }) {
  return (
    <span className="scrum-ticket" title={hint}>
      {ticket}
    </span>
  );
}

/** The line of chips under a task's title: ticket, priority, due date and points. */
export function TaskChips({ task }: { task: Task }) {
  const due = dueChip(task, new Date());
  return (
    <>
      {task.ticket !== undefined && <TicketBadge ticket={task.ticket} hint="Ticket in Projects" />}
      {task.priority !== null && (
        <span className={`scrum-chip priority tone-${PRIORITY_TONES[task.priority]}`}>
          <Flag size={11} aria-hidden />
          {PRIORITY_LABELS[task.priority]}
        </span>
      )}
      {due !== null && <span className={`scrum-chip due due-${due.tone}`}>{due.text}</span>}
      {task.storyPoints !== null && (
        <span className="scrum-chip points" title="Story points">
          {task.storyPoints} pts
        </span>
      )}
    </>
  );
}
