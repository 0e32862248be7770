import { LayoutGrid } from 'lucide-react';
import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { useSearchParams } from 'react-router';
import { useDialogs } from '../core/dialogs/dialogContext';
import { useSession } from '../core/session/sessionContext';
import { PageTour } from '../core/tours/ModuleTour';
import { SCRUM_PAGE_TOUR } from '../core/tours/tours';
import { CentredSpinner } from '../core/ui/Spinner';
import { BoardColumns } from './BoardColumns';
import { BoardHeader } from './BoardHeader';
import { ConnectDialog } from './ConnectDialog';
import { readLayout, storeLayout } from './layoutMode';
import { NewBoardDialog } from './NewBoardDialog';
import { completionMessage, isShown, noMatchText } from './rules';
import { scrumApi, type ScrumApi } from './scrumApi';
import { SprintBar } from './SprintBar';
import { TaskList } from './TaskList';
import { TaskPanel } from './TaskPanel';
import { Toolbar } from './Toolbar';
import type { Layout, Person, Sprint, TaskStatus } from './types';
import { BACKLOG_VIEW } from './types';
import { createScrumStore } from './scrumStore';
import './scrum.css';

type OpenDialog = 'new-board' | 'connect' | null;

export function ScrumPage({ api = scrumApi }: { api?: ScrumApi }) {
  const { user } = useSession();
  const dialogs = useDialogs();
  const [params] = useSearchParams();
  const [me] = useState<Person>(() => ({
    id: user?.id ?? '',
    fullName: user?.fullName ?? '',
    avatarUrl: user?.avatarUrl ?? null,
  }));
  const [store] = useState(() =>
    createScrumStore({
      api,
      me,
      alert: (title, message) => void dialogs.alert({ title, message }),
    }),
  );
  const [wantedBoard] = useState(() => params.get('board'));
  useEffect(() => store.open(wantedBoard), [store, wantedBoard]);
  const data = useSyncExternalStore(store.subscribe, store.snapshot);
  const [layout, setLayout] = useState<Layout>(readLayout);
  const [search, setSearch] = useState('');
  const [mineOnly, setMineOnly] = useState(false);
  const [openAdd, setOpenAdd] = useState<TaskStatus | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const closeDialog = useCallback(() => setDialog(null), []);
  const closePanel = useCallback(() => setSelectedId(null), []);

  const { boards, sprints, view, tasks, members, options } = data;
  const board = boards?.find((item) => item.id === data.boardId) ?? null;
  if (boards === null) return <CentredSpinner />;

  const newBoardDialog = dialog === 'new-board' && (
    <NewBoardDialog options={options} onCreate={store.createBoard} onClose={closeDialog} />
  );

  if (board === null) {
    return (
      <div className="scrum-page">
        <div className="scrum-empty">
          <LayoutGrid size={40} aria-hidden />
          <h2>Plan your team’s work</h2>
          <p>Create a board, add tasks, and run them in sprints.</p>
          <button type="button" className="btn btn-primary" onClick={() => setDialog('new-board')}>
            Create your first board
          </button>
        </div>
        {newBoardDialog}
      </div>
    );
  }

  const backlog = view === BACKLOG_VIEW;
  const filter = { search, mineOnly, userId: me.id };
  const shown = tasks?.filter((task) => isShown(task, filter)) ?? [];
  const selected = tasks?.find((task) => task.id === selectedId) ?? null;

  const deleteBoard = async () => {
    const confirmed = await dialogs.confirm({
      title: `Delete "${board.name}"?`,
      message: 'This removes all of its sprints and tasks too. This can’t be undone.',
      confirmLabel: 'Delete',
      danger: true,
    });
    if (confirmed) await store.deleteBoard(board.id);
  };

  const disconnect = async () => {
    if (board.project === null) return;
    const confirmed = await dialogs.confirm({
      title: `Disconnect from ${board.project.key}?`,
      message:
        'The board and the project both keep all their tasks; changes made meanwhile are brought across when you connect again.',
      confirmLabel: 'Disconnect',
    });
    if (confirmed) await store.disconnectProject(board.id);
  };

  const newSprint = async () => {
    const name = await dialogs.prompt({
      title: 'New sprint',
      placeholder: `Sprint ${(sprints?.length ?? 0) + 1}`,
      confirmLabel: 'Create',
    });
    if (name !== null && name.trim() !== '') await store.createSprint(name.trim());
  };

  const completeSprint = async (sprint: Sprint) => {
    const confirmed = await dialogs.confirm({
      title: `Complete ${sprint.name}?`,
      message: completionMessage(tasks ?? []),
      confirmLabel: 'Complete sprint',
    });
    if (confirmed) await store.setSprintStatus(sprint, 'COMPLETED');
  };

  const deleteTask = async (id: string, title: string) => {
    const confirmed = await dialogs.confirm({
      title: 'Delete this task?',
      message: `"${title}" will be removed. This can’t be undone.`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!confirmed) return;
    setSelectedId(null);
    await store.deleteTask(id);
  };

  const chooseLayout = (next: Layout) => {
    setLayout(next);
    storeLayout(next);
  };

  const body = () => {
    if (tasks === null) return <CentredSpinner />;
    const table =
      !backlog && layout === 'board' ? (
        <BoardColumns
          tasks={shown}
          openAdd={openAdd}
          setOpenAdd={setOpenAdd}
          onOpenTask={setSelectedId}
          onMove={(id, status, index) => void store.moveTask(id, status, index)}
          onCreate={store.createTask}
        />
      ) : (
        <TaskList
          tasks={shown}
          backlog={backlog}
          openAdd={openAdd}
          setOpenAdd={setOpenAdd}
          onOpenTask={setSelectedId}
          onToggleDone={(task) =>
            void store.changeTask(task.id, { status: task.status === 'DONE' ? 'TODO' : 'DONE' })
          }
          onCreate={store.createTask}
        />
      );
    const hidesAll = tasks.length > 0 && shown.length === 0;
    return (
      <>
        {data.tasksFailure !== null && (
          <p className="scrum-load-failure" role="status">
            Couldn’t load the tasks. {data.tasksFailure}
          </p>
        )}
        {hidesAll && <p className="scrum-no-match">{noMatchText(filter)}</p>}
        {table}
      </>
    );
  };

  return (
    <div className="scrum-page">
      <BoardHeader
        boards={boards}
        board={board}
        available={options.available}
        onBoard={(id) => {
          setSelectedId(null);
          store.selectBoard(id);
        }}
        onNewBoard={() => setDialog('new-board')}
        onDelete={() => void deleteBoard()}
        onConnect={() => setDialog('connect')}
        onDisconnect={() => void disconnect()}
      />
      {sprints !== null && view !== null && (
        <SprintBar
          sprints={sprints}
          view={view}
          tasks={tasks}
          failure={data.sprintsFailure}
          onView={(next) => {
            setSelectedId(null);
            store.setView(next);
          }}
          onStart={(sprint) => void store.setSprintStatus(sprint, 'ACTIVE')}
          onComplete={(sprint) => void completeSprint(sprint)}
          onNewSprint={() => void newSprint()}
        />
      )}
      <Toolbar
        layout={layout}
        backlog={backlog}
        onLayout={chooseLayout}
        search={search}
        onSearch={setSearch}
        mineOnly={mineOnly}
        onMineOnly={setMineOnly}
        onNewTask={() => setOpenAdd(backlog ? 'BACKLOG' : 'TODO')}
      />
      <div className="scrum-body">{body()}</div>
      {selected !== null && (
        <TaskPanel
          key={selected.id}
          task={selected}
          me={me}
          members={members}
          sprints={sprints ?? []}
          onChange={(change) => void store.changeTask(selected.id, change)}
          onDelete={() => void deleteTask(selected.id, selected.title)}
          onClose={closePanel}
        />
      )}
      {newBoardDialog}
      {dialog === 'connect' && (
        <ConnectDialog
          boardId={board.id}
          options={options}
          onConnect={(choice) => store.connectProject(board.id, choice)}
          onClose={closeDialog}
        />
      )}
      <PageTour tour={SCRUM_PAGE_TOUR} />
    </div>
  );
}
