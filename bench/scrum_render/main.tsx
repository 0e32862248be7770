import { useSyncExternalStore } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { BoardColumns } from '../../web/boards/BoardColumns';
import type { ScrumApi } from '../../web/boards/scrumApi';
import { createScrumStore, type ScrumStore } from '../../web/boards/scrumStore';
import { TaskCard } from '../../web/boards/TaskCard';
import type { Person, Sprint, Task, TaskStatus } from '../../web/boards/types';
import '../../web/core/base.css';
import '../../web/core/themes/palettes.css';
import '../../web/boards/scrum.css';

const ROUNDS = 15;
const TASKS = 1000;
const stage = document.getElementById('stage')!;
const statuses: TaskStatus[] = ['TODO', 'IN_PROGRESS', 'DONE'];
const people: Person[] = ['Priya Shah', 'Leo Martins', 'Mina Park'].map((fullName, i) => ({
  id: `u${i}`,
  fullName,
  avatarUrl: null,
}));
const me = people[0]!;

function makeTasks(): Task[] {
  return Array.from({ length: TASKS }, (_, i) => ({
    id: `t${i}`,
    title: `Task number ${i} with a title of ordinary length`,
    description: null,
    status: statuses[i % 3]!,
    priority: i % 4 === 0 ? 'HIGH' : null,
    dueDate: i % 5 === 0 ? '2030-01-01T00:00:00.000Z' : null,
    storyPoints: i % 8,
    sortOrder: Math.floor(i / 3),
    sprintId: 's1',
    assignee: people[i % 3]!,
    ticket: `WEB-${i + 1}`,
  }));
}

const sprint: Sprint = {
  id: 's1',
  name: 'Sprint 1',
  status: 'ACTIVE',
  startDate: null,
  endDate: null,
};
const noop = () => undefined;

/** The service as the page sees it, answering at once except for changes, which never land. */
function fakeApi(): ScrumApi {
  return {
    listBoards: () => Promise.resolve([{ id: 'b1', name: 'Bench', project: null }]),
    listPeople: () => Promise.resolve(people),
    projectOptions: () => Promise.reject(new Error('none')),
    listSprints: () => Promise.resolve([sprint]),
    listTasks: () => Promise.resolve(makeTasks()),
    changeTask: () => new Promise(noop),
  } as unknown as ScrumApi;
}

function Board({ store }: { store: ScrumStore }) {
  const state = useSyncExternalStore(store.subscribe, store.snapshot);
  return (
    <BoardColumns
      tasks={state.tasks ?? []}
      openAdd={null}
      setOpenAdd={noop}
      onOpenTask={noop}
      onMove={noop}
      onCreate={() => Promise.resolve(true)}
    />
  );
}

/** The same cards in one plain list, without any scrum logic. */
function Bare({ tasks }: { tasks: Task[] }) {
  return (
    <div>
      {tasks.map((task) => (
        <TaskCard
          key={task.id}
          task={task}
          dragging={false}
          onOpen={noop}
          onDragStart={noop}
          onDragEnd={noop}
        />
      ))}
    </div>
  );
}

function settled() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function timed(body: () => void): number {
  const start = performance.now();
  flushSync(body);
  void stage.offsetHeight;
  return performance.now() - start;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

async function run() {
  const results = {
    boardDraw: [] as number[],
    bareDraw: [] as number[],
    boardDrop: [] as number[],
    bareDrop: [] as number[],
  };
  for (let round = 0; round < ROUNDS; round++) {
    const store = createScrumStore({ api: fakeApi(), me, alert: noop });
    store.open(null);
    while (store.snapshot().tasks === null) await settled();

    const boardRoot = createRoot(stage);
    results.boardDraw.push(timed(() => boardRoot.render(<Board store={store} />)));
    const last = store
      .snapshot()
      .tasks!.filter((task) => task.status === 'DONE')
      .at(-1)!;
    results.boardDrop.push(timed(() => void store.moveTask(last.id, 'TODO', 0)));
    boardRoot.unmount();
    await settled();

    const bareRoot = createRoot(stage);
    const tasks = makeTasks();
    results.bareDraw.push(timed(() => bareRoot.render(<Bare tasks={tasks} />)));
    const moved = [tasks.at(-1)!, ...tasks.slice(0, -1)];
    results.bareDrop.push(timed(() => bareRoot.render(<Bare tasks={moved} />)));
    bareRoot.unmount();
    await settled();
  }
  (window as unknown as { benchResults: Record<string, number> }).benchResults = {
    boardDraw: median(results.boardDraw),
    bareDraw: median(results.bareDraw),
    boardDrop: median(results.boardDrop),
    bareDrop: median(results.bareDrop),
  };
}

void run();
