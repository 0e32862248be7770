import { describe, expect, it, vi } from 'vitest';
import type { ScrumApi } from './scrumApi';
import { createScrumStore } from './scrumStore';
import { makeTask } from './testing/fixtures';
import type { Board, Sprint, Task } from './types';

const ME = { id: 'u1', fullName: 'Priya Shah', avatarUrl: null };
const boards: Board[] = [
  { id: 'b1', name: 'One', project: null },
  { id: 'b2', name: 'Two', project: null },
];
const sprints: Sprint[] = [
  { id: 's-planned', name: 'Next', status: 'PLANNED', startDate: null, endDate: null },
  { id: 's-active', name: 'Now', status: 'ACTIVE', startDate: null, endDate: null },
];

function task(id: string, fields: Partial<Task> = {}): Task {
  return makeTask(id, { sprintId: 's-active', ...fields });
}

/** A promise settled by the test, to order replies as a slow network would. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function fakeApi(overrides: Partial<ScrumApi> = {}): ScrumApi {
  return {
    listBoards: vi.fn(() => Promise.resolve(boards)),
    listPeople: vi.fn(() => Promise.reject(new Error('offline'))),
    projectOptions: vi.fn(() => Promise.reject(new Error('offline'))),
    listSprints: vi.fn(() => Promise.resolve(sprints)),
    listTasks: vi.fn(() => Promise.resolve([task('b', { sortOrder: 1 }), task('a')])),
    ...overrides,
  } as unknown as ScrumApi;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('scrum store', () => {
  it('opens the board named in the query on its active sprint, tasks by sort order', async () => {
    const api = fakeApi();
    const store = createScrumStore({ api, me: ME, alert: vi.fn() });
    store.open('b2');
    await settle();
    const state = store.snapshot();
    expect(state.boardId).toBe('b2');
    expect(state.view).toBe('s-active');
    expect(state.tasks?.map((item) => item.id)).toEqual(['a', 'b']);
    expect(state.members).toEqual([ME]);
    expect(state.options.available).toBe(false);
  });

  it('drops a task list that arrives after the view changed', async () => {
    const slow = deferred<Task[]>();
    const listTasks = vi
      .fn()
      .mockReturnValueOnce(slow.promise)
      .mockResolvedValueOnce([task('planned', { sprintId: 's-planned' })]);
    const store = createScrumStore({ api: fakeApi({ listTasks }), me: ME, alert: vi.fn() });
    store.open(null);
    await settle();
    store.setView('s-planned');
    await settle();
    slow.resolve([task('late')]);
    await settle();
    expect(store.snapshot().tasks?.map((item) => item.id)).toEqual(['planned']);
  });

  it('puts the list back and says so when one change of a move fails', async () => {
    const alert = vi.fn();
    const changeTask = vi
      .fn()
      .mockImplementation((id: string) =>
        id === 'a' ? Promise.reject(new Error('')) : Promise.resolve(task(id)),
      );
    const store = createScrumStore({ api: fakeApi({ changeTask }), me: ME, alert });
    store.open(null);
    await settle();
    const before = store.snapshot().tasks;
    const moving = store.moveTask('b', 'TODO', 0);
    expect(store.snapshot().tasks?.find((item) => item.id === 'b')?.sortOrder).toBe(0);
    await moving;
    expect(store.snapshot().tasks).toBe(before);
    expect(alert).toHaveBeenCalledWith('Couldn’t save the change', 'Please try again.');
  });
});
