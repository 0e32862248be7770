import { api } from '../core/api/client';
import type {
  Board,
  Person,
  ProjectChoice,
  ProjectOptions,
  Sprint,
  SprintStatus,
  Task,
  TaskChange,
  TaskStatus,
  View,
} from './types';

interface Envelope<T> {
  data: T;
}

/** The request operations of the API client that the boards use. */
export interface ScrumTransport {
  get(path: string): Promise<unknown>;
  post(path: string, body: object): Promise<unknown>;
  patch(path: string, body: object): Promise<unknown>;
  delete(path: string): Promise<unknown>;
}

export function createScrumApi(transport: ScrumTransport) {
  const data = async <T>(reply: Promise<unknown>): Promise<T> =>
    ((await reply) as Envelope<T>).data;
  const done = async (reply: Promise<unknown>): Promise<void> => {
    await reply;
  };
  return {
    listBoards: () => data<Board[]>(transport.get('/api/scrum/boards')),
    createBoard: (name: string, projectId?: string) =>
      data<Board>(
        transport.post(
          '/api/scrum/boards',
          projectId === undefined ? { name } : { name, projectId },
        ),
      ),
    connectBoard: (id: string, choice: ProjectChoice) =>
      data<Board>(transport.post(`/api/scrum/boards/${id}/connect`, choice)),
    disconnectBoard: (id: string) =>
      data<Board>(transport.post(`/api/scrum/boards/${id}/disconnect`, {})),
    projectOptions: () => data<ProjectOptions>(transport.get('/api/scrum/project-options')),
    deleteBoard: (id: string) => done(transport.delete(`/api/scrum/boards/${id}`)),
    listSprints: (boardId: string) =>
      data<Sprint[]>(transport.get(`/api/scrum/boards/${boardId}/sprints`)),
    createSprint: (boardId: string, name: string) =>
      data<Sprint>(transport.post(`/api/scrum/boards/${boardId}/sprints`, { name })),
    changeSprint: (id: string, status: SprintStatus) =>
      data<Sprint>(transport.patch(`/api/scrum/sprints/${id}`, { status })),
    listTasks: (boardId: string, view: View) =>
      data<Task[]>(
        transport.get(`/api/scrum/boards/${boardId}/items?sprintId=${encodeURIComponent(view)}`),
      ),
    createTask: (boardId: string, title: string, status: TaskStatus, sprintId: string | null) =>
      data<Task>(transport.post(`/api/scrum/boards/${boardId}/items`, { title, status, sprintId })),
    changeTask: (id: string, change: TaskChange) =>
      data<Task>(transport.patch(`/api/scrum/items/${id}`, change)),
    deleteTask: (id: string) => done(transport.delete(`/api/scrum/items/${id}`)),
    /** The company's people, for the assignee choice. */
    listPeople: () => data<Person[]>(transport.get('/api/chat/users')),
  };
}

export type ScrumApi = ReturnType<typeof createScrumApi>;

export const scrumApi = createScrumApi(api);
