import { mailCount, waitForCode } from '../browser/harness/outbox';
import type { Attachment } from '../../../web/chat/types';
import type { ServiceEndpoint } from './service';

/** One signed-in person of the demo company, talking to the service over loopback. */
export interface Person {
  email: string;
  id: string;
  token: string;
}

async function call<T>(
  service: ServiceEndpoint,
  token: string,
  method: string,
  path: string,
  body?: unknown,
) {
  const reply = await fetch(`${service.url}${path}`, {
    method,
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await reply.text();
  if (!reply.ok) throw new Error(`${method} ${path}: ${reply.status} ${text}`);
  return JSON.parse(text) as T;
}

/** Signs in through the one-time code the service writes to its outbox. */
export async function signIn(service: ServiceEndpoint, email: string): Promise<Person> {
  const before = mailCount(service.outbox);
  await call(service, '', 'POST', '/auth/otp/request', { email });
  const otp = await waitForCode(service.outbox, email, before);
  const { token } = await call<{ token: string }>(service, '', 'POST', '/auth/otp/verify', {
    email,
    otp,
  });
  const me = await call<{ id: string }>(service, token, 'GET', '/auth/me');
  return { email, id: me.id, token };
}

/** Creates a group of all `members` run by `admin`; its id. */
export async function createGroup(
  service: ServiceEndpoint,
  admin: Person,
  name: string,
  members: Person[],
): Promise<string> {
  const reply = await call<{ data: { id: string } }>(
    service,
    admin.token,
    'POST',
    '/api/chat/channels',
    {
      type: 'GROUP',
      name,
      memberIds: members.map((member) => member.id),
    },
  );
  return reply.data.id;
}

export async function postMessage(
  service: ServiceEndpoint,
  author: Person,
  channelId: string,
  body: string,
  attachments: Attachment[] = [],
): Promise<void> {
  await call(service, author.token, 'POST', `/api/chat/channels/${channelId}/messages`, {
    body,
    ...(attachments.length > 0 ? { attachments } : {}),
  });
}

/** Uploads one file as a chat attachment of `author`; the record to send with a message. */
export async function uploadAttachment(
  service: ServiceEndpoint,
  author: Person,
  name: string,
  type: string,
  content: string | Uint8Array<ArrayBuffer>,
): Promise<Attachment> {
  const form = new FormData();
  form.append('file', new File([content], name, { type }));
  const reply = await fetch(`${service.url}/api/chat/attachments/upload`, {
    method: 'POST',
    headers: { authorization: `Bearer ${author.token}` },
    body: form,
  });
  const text = await reply.text();
  if (!reply.ok) throw new Error(`upload ${name}: ${reply.status} ${text}`);
  return (JSON.parse(text) as { data: Attachment }).data;
}

/** Every guided tour of the client. */
export const TOUR_IDS = ['team-chat', 'chat-page', 'scrum-page-v2', 'team-chat-settings'];

/** Records every tour as seen in the account of the session's person. */
export async function markToursSeen(service: ServiceEndpoint, token: string): Promise<void> {
  for (const id of TOUR_IDS)
    await call(service, token, 'POST', `/auth/me/tours/${id}/complete`, {});
}

/** Switches the company's activity monitoring on or off, as its admin. */
export async function setMonitoring(
  service: ServiceEndpoint,
  admin: Person,
  enabled: boolean,
): Promise<void> {
  await call(service, admin.token, 'PUT', '/api/monitor/policy', { enabled });
}
