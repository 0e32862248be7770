import type { ApiClient } from '../core/api/client';
import type { User } from '../core/session/user';
import type { AccessChange, ModuleAccess } from './moduleAccess';

export interface Member {
  id: string;
  fullName: string;
  email: string;
  role: string;
  createdAt: string;
  scheduledRemovalAt: string | null;
}

export interface Invite {
  id: string;
  email: string;
  role: string;
  expiresAt: string;
  expired: boolean;
  /** The name the invitee joins with, when the invitation gave one. */
  fullName?: string | null;
}

export type RemovalResult = { removed: true } | { removed: false; member?: Member };

interface Data<T> {
  data: T;
}

const member = (id: string) => `/api/company/members/${encodeURIComponent(id)}`;

/** The company administration requests, through the request wrapper the page is given. */
export function companyApi(api: ApiClient) {
  return {
    members: async () => (await api.get<Data<Member[]>>('/api/company/members')).data,
    invites: async () => (await api.get<Data<Invite[]>>('/api/company/invites')).data,
    companyName: async () => (await api.get<User>('/auth/me')).companyName,
    changeRole: async (id: string, role: string) =>
      (await api.patch<Data<Member>>(`${member(id)}/role`, { role })).data,
    remove: async (id: string, scheduledFor?: string) =>
      (
        await api.post<Data<RemovalResult>>(
          `${member(id)}/remove`,
          scheduledFor === undefined ? {} : { scheduledFor },
        )
      ).data,
    cancelRemoval: async (id: string) =>
      (await api.post<Data<Member>>(`${member(id)}/cancel-removal`, {})).data,
    invite: async (email: string, role: string, fullName: string) =>
      (await api.post<Data<Invite>>('/api/company/invites', { email, role, fullName })).data,
    revokeInvite: async (id: string) => {
      await api.delete(`/api/company/invites/${encodeURIComponent(id)}`);
    },
    moduleAccess: async () =>
      (await api.get<Data<ModuleAccess>>('/api/company/module-access')).data,
    saveModuleAccess: async (access: AccessChange[]) =>
      (await api.put<Data<ModuleAccess>>('/api/company/module-access', { access })).data,
  };
}

export type CompanyApi = ReturnType<typeof companyApi>;
