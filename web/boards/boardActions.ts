import type { BoardLoading } from './boardLoading';
import type { ScrumApi } from './scrumApi';
import type { StoreCore } from './scrumStoreCore';
import type { Board, ProjectChoice } from './types';

/** Creating and deleting boards, and connecting them to Projects. */
export function createBoardActions(core: StoreCore, api: ScrumApi, loading: BoardLoading) {
  const { set, fail } = core;
  const { selectBoard, loadBoard, loadOptions } = loading;

  const replaceBoard = (board: Board) =>
    set({
      boards: core.state().boards?.map((item) => (item.id === board.id ? board : item)) ?? null,
    });

  return {
    createBoard: async (name: string, projectId?: string) => {
      try {
        const board = await api.createBoard(name, projectId);
        set({ boards: [...(core.state().boards ?? []), board] });
        selectBoard(board.id);
        if (projectId !== undefined) void loadOptions();
      } catch (failure) {
        fail('Couldn’t create the board')(failure);
      }
    },
    deleteBoard: async (id: string) => {
      try {
        await api.deleteBoard(id);
        const boards = (core.state().boards ?? []).filter((board) => board.id !== id);
        set({ boards });
        selectBoard(boards[0]?.id ?? null);
      } catch (failure) {
        fail('Couldn’t delete the board')(failure);
      }
    },
    /** True when connected; on failure the caller keeps its dialog open. */
    connectProject: async (id: string, choice: ProjectChoice): Promise<boolean> => {
      try {
        replaceBoard(await api.connectBoard(id, choice));
      } catch (failure) {
        fail('Couldn’t connect to Projects')(failure);
        return false;
      }
      void loadBoard();
      void loadOptions();
      return true;
    },
    disconnectProject: async (id: string) => {
      try {
        replaceBoard(await api.disconnectBoard(id));
      } catch (failure) {
        fail('Couldn’t disconnect')(failure);
        return;
      }
      void loadBoard();
      void loadOptions();
    },
  };
}
