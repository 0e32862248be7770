export type TaskStatus = 'BACKLOG' | 'TODO' | 'IN_PROGRESS' | 'DONE';
export type Priority = 'URGENT' | 'HIGH' | 'MEDIUM' | 'LOW';
export type SprintStatus = 'PLANNED' | 'ACTIVE' | 'COMPLETED';
export type Layout = 'board' | 'list';

export interface ProjectLink {
  id: string;
  key: string;
  name: string;
}

export interface Board {
  id: string;
  name: string;
  project: ProjectLink | null;
}

export interface Sprint {
  id: string;
  name: string;
  status: SprintStatus;
  startDate: string | null;
  endDate: string | null;
}

export interface Person {
  id: string;
  fullName: string;
  avatarUrl: string | null;
}

export interface Task {
  id: string;
  title: string;
  description: string | null;
  status: TaskStatus;
  priority: Priority | null;
  dueDate: string | null;
  storyPoints: number | null;
  sortOrder: number;
  sprintId: string | null;
  assignee: Person | null;
  ticket?: string;
}

/** A change as the service takes it: `dueDate` a calendar date, `assigneeId` a user id. */
export interface TaskChange {
  title?: string;
  description?: string | null;
  status?: TaskStatus;
  priority?: Priority | null;
  dueDate?: string | null;
  storyPoints?: number | null;
  sprintId?: string | null;
  assigneeId?: string | null;
  sortOrder?: number;
}

export interface ProjectOptions {
  available: boolean;
  projects: { id: string; key: string; name: string; boardId: string | null }[];
  spaces: { id: string; name: string }[];
}

/** `backlog` or a sprint's id. */
export type View = string;
export const BACKLOG_VIEW = 'backlog';

export type ProjectChoice = { projectId: string } | { newProjectSpaceId: string };
