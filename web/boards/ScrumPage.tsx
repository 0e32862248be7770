import { useCallback, useState } from 'react';
import { PageTour } from '../core/tours/ModuleTour';
import { SCRUM_PAGE_TOUR } from '../core/tours/tours';
import { CentredSpinner } from '../core/ui/Spinner';
import { BoardBody } from './BoardBody';
import { BoardHeader } from './BoardHeader';
import { ConnectDialog } from './ConnectDialog';
import { NewBoardDialog } from './NewBoardDialog';
import { NoBoards } from './NoBoards';
import { scrumApi, type ScrumApi } from './scrumApi';
import { SprintBar } from './SprintBar';
import { TaskPanel } from './TaskPanel';
import { Toolbar } from './Toolbar';
import type { TaskStatus } from './types';
import { BACKLOG_VIEW } from './types';
import { useLayoutChoice } from './useLayoutChoice';
import { useScrumConfirmations } from './useScrumConfirmations';
import { useScrumData } from './useScrumData';
import './scrum.css';

type OpenDialog = 'new-board' | 'connect' | null;

export function ScrumPage({ api = scrumApi }: { api?: ScrumApi }) {
  const { me, store, data } = useScrumData(api);
  const [layout, chooseLayout] = useLayoutChoice();
  const [search, setSearch] = useState('');
  const [mineOnly, setMineOnly] = useState(false);
  const [openAdd, setOpenAdd] = useState<TaskStatus | null>(null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const closeDialog = useCallback(() => setDialog(null), []);
  const closePanel = useCallback(() => setSelectedId(null), []);
  const confirmations = useScrumConfirmations(store, closePanel);

  const { boards, sprints, view, tasks, members, options } = data;
  const board = boards?.find((item) => item.id === data.boardId) ?? null;
  if (boards === null) return <CentredSpinner />;

  const newBoardDialog = dialog === 'new-board' && (
    <NewBoardDialog options={options} onCreate={store.createBoard} onClose={closeDialog} />
  );

  if (board === null) {
    return <NoBoards onCreate={() => setDialog('new-board')}>{newBoardDialog}</NoBoards>;
  }

  const backlog = view === BACKLOG_VIEW;
  const selected = tasks?.find((task) => task.id === selectedId) ?? null;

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
        onDelete={() => void confirmations.deleteBoard(board)}
        onConnect={() => setDialog('connect')}
        onDisconnect={() => void confirmations.disconnect(board)}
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
          onComplete={(sprint) => void confirmations.completeSprint(sprint, tasks ?? [])}
          onNewSprint={() => void confirmations.newSprint(sprints.length)}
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
      <div className="scrum-body">
        <BoardBody
          store={store}
          tasks={tasks}
          failure={data.tasksFailure}
          filter={{ search, mineOnly, userId: me.id }}
          backlog={backlog}
          layout={layout}
          openAdd={openAdd}
          setOpenAdd={setOpenAdd}
          onOpenTask={setSelectedId}
        />
      </div>
      {selected !== null && (
        <TaskPanel
          key={selected.id}
          task={selected}
          me={me}
          members={members}
          sprints={sprints ?? []}
          onChange={(change) => void store.changeTask(selected.id, change)}
          onDelete={() => void confirmations.deleteTask(selected)}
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
