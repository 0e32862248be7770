import { describe, expect, it } from 'vitest';
import {
  applyChange,
  chooseBoard,
  chooseView,
  completionMessage,
  dueChip,
  edgeScrollStep,
  isShown,
  moveTaskPatches,
  noMatchText,
  sprintMove,
  sprintProgress,
  sprintRange,
  storyPointsValue,
} from './rules';
import type { Sprint, Task } from './types';
import { makeTask } from './testing/fixtures';

function task(id: string, fields: Partial<Task> = {}): Task {
  return makeTask(id, { sprintId: 's1', ...fields });
}

function sprint(id: string, status: Sprint['status']): Sprint {
  return { id, name: id, status, startDate: null, endDate: null };
}

describe('move task', () => {
  const column = [
    task('a', { sortOrder: 0 }),
    task('b', { sortOrder: 1 }),
    task('c', { sortOrder: 2 }),
  ];

  it.each([
    {
      name: 'to the top of 0, 1, 2 from another column',
      tasks: [...column, task('m', { status: 'IN_PROGRESS', sortOrder: 4 })],
      id: 'm',
      index: 0,
      expected: [
        { id: 'm', change: { sortOrder: 0, status: 'TODO' } },
        { id: 'a', change: { sortOrder: 1 } },
        { id: 'b', change: { sortOrder: 2 } },
        { id: 'c', change: { sortOrder: 3 } },
      ],
    },
    { name: 'back to its own place', tasks: column, id: 'b', index: 1, expected: [] },
    {
      name: 'down within its column',
      tasks: column,
      id: 'a',
      index: 2,
      expected: [
        { id: 'b', change: { sortOrder: 0 } },
        { id: 'c', change: { sortOrder: 1 } },
        { id: 'a', change: { sortOrder: 2 } },
      ],
    },
    {
      name: 'past the end clamps to the end',
      tasks: [...column, task('m', { status: 'DONE', sortOrder: 0 })],
      id: 'm',
      index: 99,
      expected: [{ id: 'm', change: { sortOrder: 3, status: 'TODO' } }],
    },
    {
      name: 'onto an empty column',
      tasks: [task('m', { status: 'DONE', sortOrder: 5 })],
      id: 'm',
      index: 0,
      expected: [{ id: 'm', change: { sortOrder: 0, status: 'TODO' } }],
    },
  ])('$name', ({ tasks, id, index, expected }) => {
    expect(moveTaskPatches(tasks, id, 'TODO', index)).toEqual(expected);
  });

  it('leaves the column the task left as it was numbered', () => {
    const tasks = [
      task('x', { status: 'DONE', sortOrder: 0 }),
      task('y', { status: 'DONE', sortOrder: 1 }),
      task('z', { status: 'DONE', sortOrder: 2 }),
    ];
    const ids = moveTaskPatches(tasks, 'x', 'TODO', 0).map((patch) => patch.id);
    expect(ids).toEqual(['x']);
  });
});

describe('filtering', () => {
  const me = { id: 'u1', fullName: 'Me', avatarUrl: null };
  it.each([
    { name: 'no filter', fields: {}, search: '', mine: false, shown: true },
    {
      name: 'title match in any case',
      fields: { title: 'Fix Login' },
      search: ' login ',
      mine: false,
      shown: true,
    },
    {
      name: 'description-only match',
      fields: { description: 'see the LOGS' },
      search: 'logs',
      mine: false,
      shown: true,
    },
    { name: 'no match', fields: { title: 'Other' }, search: 'logs', mine: false, shown: false },
    { name: 'my task', fields: { assignee: me }, search: '', mine: true, shown: true },
    { name: 'unassigned under My tasks', fields: {}, search: '', mine: true, shown: false },
  ])('$name', ({ fields, search, mine, shown }) => {
    expect(isShown(task('t', fields), { search, mineOnly: mine, userId: 'u1' })).toBe(shown);
  });

  it.each([
    { search: '', mine: false, text: 'No tasks match.' },
    { search: ' bug ', mine: false, text: 'No tasks match “bug”.' },
    { search: 'bug', mine: true, text: 'No tasks match “bug” among your tasks.' },
    { search: '', mine: true, text: 'No tasks match among your tasks.' },
  ])('no-match text for "$search" mine=$mine', ({ search, mine, text }) => {
    expect(noMatchText({ search, mineOnly: mine, userId: 'u1' })).toBe(text);
  });
});

describe('dates', () => {
  // Noon local time on 10 March 2026.
  const now = new Date(2026, 2, 10, 12, 0, 0);
  it.each([
    { due: '2026-03-10T00:00:00.000Z', status: 'TODO', text: 'Today', tone: 'today' },
    { due: '2026-03-10T00:00:00.000Z', status: 'DONE', text: 'Today', tone: 'normal' },
    { due: '2026-03-09T00:00:00.000Z', status: 'IN_PROGRESS', text: 'Mar 9', tone: 'overdue' },
    { due: '2026-03-09T00:00:00.000Z', status: 'DONE', text: 'Mar 9', tone: 'normal' },
    { due: '2026-03-11', status: 'TODO', text: 'Mar 11', tone: 'normal' },
  ] as const)('due $due on a $status task', ({ due, status, text, tone }) => {
    expect(dueChip({ dueDate: due, status }, now, 'en-US')).toEqual({ text, tone });
  });

  it('has no chip without a date', () => {
    expect(dueChip({ dueDate: null, status: 'TODO' }, now)).toBeNull();
  });

  it.each([
    { start: '2026-03-02T09:00:00.000Z', end: '2026-03-16T09:00:00.000Z', text: 'Mar 2 – Mar 16' },
    { start: '2026-03-10T09:00:00.000Z', end: null, text: 'From Today' },
    { start: null, end: '2026-03-16T09:00:00.000Z', text: 'Until Mar 16' },
    { start: null, end: null, text: null },
  ])('sprint range $start $end', ({ start, end, text }) => {
    expect(sprintRange({ startDate: start, endDate: end }, now, 'en-US')).toBe(text);
  });
});

describe('progress', () => {
  it.each([
    {
      name: 'counts tasks when none has points',
      tasks: [task('a', { status: 'DONE' }), task('b'), task('c')],
      expected: { done: 1, total: 3, unit: 'tasks', percent: 33 },
    },
    {
      name: 'one task with points switches to points',
      tasks: [
        task('a', { status: 'DONE', storyPoints: 3 }),
        task('b'),
        task('c', { storyPoints: 0 }),
      ],
      expected: { done: 3, total: 3, unit: 'pts', percent: 100 },
    },
    {
      name: 'points weigh their number',
      tasks: [task('a', { status: 'DONE', storyPoints: 1 }), task('b', { storyPoints: 2 })],
      expected: { done: 1, total: 3, unit: 'pts', percent: 33 },
    },
  ])('$name', ({ tasks, expected }) => {
    expect(sprintProgress(tasks)).toEqual(expected);
  });
});

describe('story points field', () => {
  it.each([
    { text: '12.6', expected: { value: 13 } },
    { text: '5000', expected: { value: 1000 } },
    { text: '-3', expected: { value: 0 } },
    { text: '', expected: { value: null } },
    { text: '  ', expected: { value: null } },
    { text: 'abc', expected: 'invalid' },
    { text: '3e', expected: 'invalid' },
    { text: '-', expected: 'invalid' },
    { text: '--', expected: 'invalid' },
    { text: '8', expected: { value: 8 } },
  ])('"$text"', ({ text, expected }) => {
    expect(storyPointsValue(text)).toEqual(expected);
  });
});

describe('choices', () => {
  it.each([
    { sprints: [sprint('p', 'PLANNED'), sprint('a', 'ACTIVE')], view: 'a' },
    { sprints: [sprint('c', 'COMPLETED'), sprint('p', 'PLANNED')], view: 'p' },
    { sprints: [sprint('c', 'COMPLETED')], view: 'backlog' },
    { sprints: [], view: 'backlog' },
  ])('opens on $view', ({ sprints, view }) => {
    expect(chooseView(sprints)).toBe(view);
  });

  it.each([
    { wanted: 'b', chosen: 'b' },
    { wanted: 'gone', chosen: 'a' },
    { wanted: null, chosen: 'a' },
  ])('board query $wanted', ({ wanted, chosen }) => {
    expect(chooseBoard([{ id: 'a' }, { id: 'b' }], wanted)).toBe(chosen);
  });

  it('has no board when there are none', () => {
    expect(chooseBoard([], 'a')).toBeNull();
  });
});

describe('changes', () => {
  const leo = { id: 'u2', fullName: 'Leo', avatarUrl: null };
  it('applies a due date, an assignee and plain fields locally', () => {
    const changed = applyChange(
      task('t'),
      { dueDate: '2026-04-01', assigneeId: 'u2', title: 'New' },
      [leo],
    );
    expect(changed).toMatchObject({
      dueDate: '2026-04-01T00:00:00.000Z',
      assignee: leo,
      title: 'New',
    });
    expect(applyChange(changed, { dueDate: null, assigneeId: null }, [leo])).toMatchObject({
      dueDate: null,
      assignee: null,
    });
  });

  it.each([
    { from: 'TODO', to: null, change: { sprintId: null, status: 'BACKLOG' } },
    { from: 'BACKLOG', to: 's2', change: { sprintId: 's2', status: 'TODO' } },
    { from: 'IN_PROGRESS', to: 's2', change: { sprintId: 's2' } },
  ] as const)('sprint move of a $from task to $to', ({ from, to, change }) => {
    expect(sprintMove(task('t', { status: from }), to)).toEqual(change);
  });

  it.each([
    { statuses: ['DONE'], text: 'Every task is done. Nice work!' },
    {
      statuses: ['TODO', 'DONE'],
      text: '1 unfinished task stays in this sprint; move it to the next sprint from the task panel.',
    },
    {
      statuses: ['TODO', 'IN_PROGRESS'],
      text: '2 unfinished tasks stay in this sprint; move them to the next sprint from the task panel.',
    },
  ] as const)('completion question for $statuses', ({ statuses, text }) => {
    expect(completionMessage(statuses.map((status, i) => task(`t${i}`, { status })))).toBe(text);
  });
});

describe('scrolling the row while a card is held at its side', () => {
  it.each([
    { pointerX: 200, step: 0 },
    { pointerX: 148, step: 0 },
    { pointerX: 147, step: -1 },
    { pointerX: 124, step: -12 },
    { pointerX: 100, step: -24 },
    { pointerX: 60, step: -24 },
    { pointerX: 452, step: 0 },
    { pointerX: 476, step: 12 },
    { pointerX: 500, step: 24 },
    { pointerX: 530, step: 24 },
  ])('a pointer at $pointerX of a row from 100 to 500 scrolls by $step', ({ pointerX, step }) => {
    expect(edgeScrollStep(pointerX, 100, 500)).toBe(step);
  });
});
