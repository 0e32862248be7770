import type { TaskStatus } from './types';
import { STATUS_TONES } from './vocabulary';

export function StatusDot({ status }: { status: TaskStatus }) {
  return <span className={`scrum-dot tone-${STATUS_TONES[status]}`} aria-hidden />;
}
