/** The signed-in user as GET /auth/me returns it. */
export interface User {
  id: string;
  fullName: string;
  email: string;
  role: string;
  avatarUrl: string | null;
  modules: string[];
  companyName: string;
  toursSeen: string[];
  chatSound: string | null;
  chatSoundVolume: number | null;
}

export const ADMIN_ROLES: readonly string[] = ['COMPANY_ADMIN', 'SUPER_ADMIN'];

export function isAdmin(user: User): boolean {
  return ADMIN_ROLES.includes(user.role);
}

/** Role codes are shown with spaces for underscores. */
export function roleLabel(role: string): string {
  return role.replace(/_/g, ' ');
}
