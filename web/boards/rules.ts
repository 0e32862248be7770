import type { Person, Sprint, Task, TaskChange, TaskStatus, View } from './types';
import { BACKLOG_VIEW } from './types';

/** One PATCH of a batch. */
export interface TaskPatch {
  id: string;
  change: TaskChange;
}

/** The view a board opens on: the first active sprint, else the first planned, else the backlog. */
export function chooseView(sprints: readonly Sprint[]): View {
  const active = sprints.find((sprint) => sprint.status === 'ACTIVE');
  if (active) return active.id;
  const planned = sprints.find((sprint) => sprint.status === 'PLANNED');
  return planned ? planned.id : BACKLOG_VIEW;
}

export function chooseBoard<T extends { id: string }>(
  boards: readonly T[],
  wanted: string | null,
): string | null {
  if (wanted !== null && boards.some((board) => board.id === wanted)) return wanted;
  return boards[0]?.id ?? null;
}

export function belongsToView(task: Task, view: View): boolean {
  return view === BACKLOG_VIEW ? task.sprintId === null : task.sprintId === view;
}

export function bySortOrder(tasks: readonly Task[]): Task[] {
  return [...tasks].sort((a, b) => a.sortOrder - b.sortOrder);
}

/**
 * The changes that put `taskId` at `targetIndex` of the `targetStatus` column: only that
 * column is renumbered 0, 1, 2 …; the moved task also takes the status.
 */
export function moveTaskPatches(
  tasks: readonly Task[],
  taskId: string,
  targetStatus: TaskStatus,
  targetIndex: number,
): TaskPatch[] {
  const moved = tasks.find((task) => task.id === taskId);
  if (!moved) return [];
  const column = bySortOrder(
    tasks.filter((task) => task.status === targetStatus && task.id !== taskId),
  );
  const index = Math.min(Math.max(targetIndex, 0), column.length);
  column.splice(index, 0, moved);
  const patches: TaskPatch[] = [];
  column.forEach((task, position) => {
    const change: TaskChange = {};
    if (task.sortOrder !== position) change.sortOrder = position;
    if (task === moved && task.status !== targetStatus) change.status = targetStatus;
    if (Object.keys(change).length > 0) patches.push({ id: task.id, change });
  });
  return patches;
}

/** A change applied to the local copy of a task, as the page shows it before the reply. */
export function applyChange(task: Task, change: TaskChange, members: readonly Person[]): Task {
  const { dueDate, assigneeId, ...fields } = change;
  const next: Task = { ...task, ...fields };
  if (dueDate !== undefined) next.dueDate = dueDate === null ? null : `${dueDate}T00:00:00.000Z`;
  if (assigneeId !== undefined) {
    const member = members.find((person) => person.id === assigneeId);
    next.assignee =
      assigneeId === null || member === undefined
        ? null
        : { id: member.id, fullName: member.fullName, avatarUrl: member.avatarUrl };
  }
  return next;
}

export interface TaskFilter {
  search: string;
  mineOnly: boolean;
  userId: string;
}

export function isShown(task: Task, filter: TaskFilter): boolean {
  if (filter.mineOnly && task.assignee?.id !== filter.userId) return false;
  const needle = filter.search.trim().toLowerCase();
  if (needle === '') return true;
  return (
    task.title.toLowerCase().includes(needle) ||
    (task.description ?? '').toLowerCase().includes(needle)
  );
}

/** "No tasks match …" when filtering hides every task. */
export function noMatchText(filter: TaskFilter): string {
  const search = filter.search.trim();
  return `No tasks match${search === '' ? '' : ` “${search}”`}${
    filter.mineOnly ? ' among your tasks' : ''
  }.`;
}

/** Today's local calendar date as YYYY-MM-DD. */
export function localDate(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** A calendar date as "Today" or short month and day in the user's locale. */
export function dateText(date: string, now: Date, locale?: string): string {
  const day = date.slice(0, 10);
  if (day === localDate(now)) return 'Today';
  const year = Number(day.slice(0, 4));
  const month = Number(day.slice(5, 7));
  const dayOfMonth = Number(day.slice(8, 10));
  return new Date(year, month - 1, dayOfMonth).toLocaleDateString(locale, {
    month: 'short',
    day: 'numeric',
  });
}

export type DueTone = 'normal' | 'today' | 'overdue';

export function dueChip(
  task: Pick<Task, 'dueDate' | 'status'>,
  now: Date,
  locale?: string,
): { text: string; tone: DueTone } | null {
  if (task.dueDate === null) return null;
  const day = task.dueDate.slice(0, 10);
  const today = localDate(now);
  const text = dateText(day, now, locale);
  if (task.status === 'DONE') return { text, tone: 'normal' };
  return { text, tone: day < today ? 'overdue' : day === today ? 'today' : 'normal' };
}

export function sprintRange(
  sprint: Pick<Sprint, 'startDate' | 'endDate'>,
  now: Date,
  locale?: string,
): string | null {
  const start = sprint.startDate && dateText(sprint.startDate, now, locale);
  const end = sprint.endDate && dateText(sprint.endDate, now, locale);
  if (start && end) return `${start} – ${end}`;
  if (start) return `From ${start}`;
  if (end) return `Until ${end}`;
  return null;
}

export interface Progress {
  done: number;
  total: number;
  unit: 'pts' | 'tasks';
  percent: number;
}

export function sprintProgress(tasks: readonly Task[]): Progress {
  const inPoints = tasks.some((task) => (task.storyPoints ?? 0) !== 0);
  const weight = (task: Task) => (inPoints ? (task.storyPoints ?? 0) : 1);
  const total = tasks.reduce((sum, task) => sum + weight(task), 0);
  const done = tasks
    .filter((task) => task.status === 'DONE')
    .reduce((sum, task) => sum + weight(task), 0);
  return {
    done,
    total,
    unit: inPoints ? 'pts' : 'tasks',
    percent: total > 0 ? Math.round((done / total) * 100) : 0,
  };
}

/**
 * What the story points field sends: blank is null, a number is rounded and clamped to
 * 0 … 1000, anything else is no change at all.
 */
export function storyPointsValue(text: string): { value: number | null } | 'invalid' {
  const trimmed = text.trim();
  if (trimmed === '') return { value: null };
  const number = Number(trimmed);
  if (!Number.isFinite(number)) return 'invalid';
  return { value: Math.min(1000, Math.max(0, Math.round(number))) };
}

/** The message of the "Complete sprint" question. */
export function completionMessage(tasks: readonly Task[]): string {
  const unfinished = tasks.filter((task) => task.status !== 'DONE').length;
  if (unfinished === 0) return 'Every task is done. Nice work!';
  const one = unfinished === 1;
  return `${unfinished} unfinished task${one ? ' stays' : 's stay'} in this sprint; move ${
    one ? 'it' : 'them'
  } to the next sprint from the task panel.`;
}

/** The changes a move in the task panel's "Sprint" choice sends. */
export function sprintMove(task: Task, sprintId: string | null): TaskChange {
  if (sprintId === null) return { sprintId: null, status: 'BACKLOG' };
  if (task.status === 'BACKLOG') return { sprintId, status: 'TODO' };
  return { sprintId };
}

/** The assignee choice: the signed-in user first, then everyone else by name. */
export function orderMembers(me: Person, others: readonly Person[], locale?: string): Person[] {
  const rest = others
    .filter((person) => person.id !== me.id)
    .sort((a, b) => a.fullName.localeCompare(b.fullName, locale));
  return [me, ...rest];
}

/**
 * Where a dragged card lands: before the first card whose vertical middle is below the
 * pointer, or after the last.
 */
export function dropIndex(cardMiddles: readonly number[], pointerY: number): number {
  const index = cardMiddles.findIndex((middle) => middle > pointerY);
  return index === -1 ? cardMiddles.length : index;
}

/** How near the side of a scrolled row a held card starts scrolling it, in pixels. */
export const EDGE_SCROLL_ZONE = 48;
const EDGE_SCROLL_MOST = 24;

/**
 * How far a row scrolls sideways for one move of a held card: nothing away from its sides,
 * more the nearer the pointer is to (or the further past) the left or the right side.
 */
export function edgeScrollStep(pointerX: number, left: number, right: number): number {
  const depth = (into: number) =>
    Math.ceil((Math.min(EDGE_SCROLL_ZONE, into) / EDGE_SCROLL_ZONE) * EDGE_SCROLL_MOST);
  if (pointerX < left + EDGE_SCROLL_ZONE) return -depth(left + EDGE_SCROLL_ZONE - pointerX);
  if (pointerX > right - EDGE_SCROLL_ZONE) return depth(pointerX - (right - EDGE_SCROLL_ZONE));
  return 0;
}
