/** The module access matrix as the service gives it. */
export interface ModuleAccess {
  roles: string[];
  modules: string[];
  access: Record<string, string[]>;
}

export interface AccessChange {
  role: string;
  module: string;
  allowed: boolean;
}

/** The modules each role may open, as sets to edit. */
export type EditedAccess = Record<string, ReadonlySet<string>>;

export function editableCopy(saved: ModuleAccess): EditedAccess {
  return Object.fromEntries(saved.roles.map((role) => [role, new Set(saved.access[role] ?? [])]));
}

export function allows(edited: EditedAccess, role: string, module: string): boolean {
  return edited[role]?.has(module) ?? false;
}

/** Every cell where the edited copy differs from the saved access, role by role. */
export function pendingChanges(saved: ModuleAccess, edited: EditedAccess): AccessChange[] {
  const changes: AccessChange[] = [];
  for (const role of saved.roles) {
    const before = new Set(saved.access[role] ?? []);
    for (const module of saved.modules) {
      const allowed = allows(edited, role, module);
      if (before.has(module) !== allowed) changes.push({ role, module, allowed });
    }
  }
  return changes;
}

export function setAllowed(
  edited: EditedAccess,
  role: string,
  module: string,
  allowed: boolean,
): EditedAccess {
  const modules = new Set(edited[role]);
  if (allowed) modules.add(module);
  else modules.delete(module);
  return { ...edited, [role]: modules };
}

export function setAllModules(
  edited: EditedAccess,
  role: string,
  modules: readonly string[],
  allowed: boolean,
): EditedAccess {
  return { ...edited, [role]: new Set(allowed ? modules : []) };
}

/** How a role's all-modules box shows: ticked, half-ticked or clear. */
export function roleCoverage(
  edited: EditedAccess,
  role: string,
  modules: readonly string[],
): 'all' | 'some' | 'none' {
  const count = modules.filter((module) => allows(edited, role, module)).length;
  if (count === 0) return 'none';
  return count === modules.length ? 'all' : 'some';
}

/** The footer line left of the buttons. */
export function accessFooter(state: { error: string; saved: boolean; pending: number }): string {
  if (state.error !== '') return state.error;
  if (state.pending > 0) return `${state.pending} unsaved change${state.pending === 1 ? '' : 's'}`;
  return state.saved ? 'Access saved.' : '';
}
