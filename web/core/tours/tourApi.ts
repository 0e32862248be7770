import { api } from '../api/client';

/** Records a finished tour in the account; the reply is the user's updated list. */
export async function completeTour(id: string): Promise<string[]> {
  const reply = await api.post<{ toursSeen: string[] }>(
    `/auth/me/tours/${encodeURIComponent(id)}/complete`,
    {},
  );
  return reply.toursSeen;
}
