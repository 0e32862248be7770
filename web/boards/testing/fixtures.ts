import type { Task } from '../types';

/** A task with nothing set but what the test names: its title is its id unless given. */
export function makeTask(id: string, fields: Partial<Task> = {}): Task {
  return {
    id,
    title: id,
    description: null,
    status: 'TODO',
    priority: null,
    dueDate: null,
    storyPoints: null,
    sortOrder: 0,
    sprintId: null,
    assignee: null,
    ...fields,
  };
}
