import type { Priority, SprintStatus, TaskStatus } from './types';

export const STATUS_LABELS: Record<TaskStatus, string> = {
  BACKLOG: 'Backlog',
  TODO: 'To Do',
  IN_PROGRESS: 'In Progress',
  DONE: 'Done',
};

/** Theme colours by role; the stylesheet maps each to a variable of the theme. */
export const STATUS_TONES: Record<TaskStatus, string> = {
  BACKLOG: 'accent',
  TODO: 'muted',
  IN_PROGRESS: 'amber',
  DONE: 'green',
};

export const PRIORITY_LABELS: Record<Priority, string> = {
  URGENT: 'Urgent',
  HIGH: 'High',
  MEDIUM: 'Medium',
  LOW: 'Low',
};

export const PRIORITY_TONES: Record<Priority, string> = {
  URGENT: 'red',
  HIGH: 'amber',
  MEDIUM: 'accent',
  LOW: 'teal',
};

export const SPRINT_STATUS_LABELS: Record<SprintStatus, string> = {
  PLANNED: 'Planned',
  ACTIVE: 'Active',
  COMPLETED: 'Completed',
};

export const TASK_STATUSES: readonly TaskStatus[] = ['BACKLOG', 'TODO', 'IN_PROGRESS', 'DONE'];
export const PRIORITIES: readonly Priority[] = ['URGENT', 'HIGH', 'MEDIUM', 'LOW'];
/** The board's columns, in order; the backlog is never one. */
export const BOARD_COLUMNS: readonly TaskStatus[] = ['TODO', 'IN_PROGRESS', 'DONE'];
