/** The roles an administrator may give, in the order of every role choice. */
export const ROLE_CHOICES: readonly string[] = [
  'USER',
  'COMPANY_ADMIN',
  'HR_MANAGER',
  'FINANCE_MANAGER',
  'PROJECT_MANAGER',
  'SALES_REP',
  'ACCOUNT_MANAGER',
  'PURCHASE_MANAGER',
  'INVENTORY_MANAGER',
  'POS_MANAGER',
  'OJT_TRAINEE',
];

export const SUPER_ADMIN = 'SUPER_ADMIN';
export const TRAINEE = 'OJT_TRAINEE';

function titleWord(word: string): string {
  return word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();
}

/** "On the Job Training" for trainees; otherwise each word of the code title-cased. */
export function roleChoiceLabel(role: string): string {
  if (role === TRAINEE) return 'On the Job Training';
  return role.split('_').map(titleWord).join(' ');
}

const MODULE_LABELS: Readonly<Record<string, string>> = {
  TEAM_CHAT: 'Chat',
  AI_ASSISTANT: 'AI Assistant',
  HR: 'HR',
  CRM: 'CRM',
  POS: 'Point of Sale',
  TIME_TRACKER: 'Time Tracker',
  TIMESHEETS: 'Timesheets',
};

export function moduleLabel(module: string): string {
  return MODULE_LABELS[module] ?? roleChoiceLabel(module);
}

const MODULE_GROUPS: readonly { name: string; modules: readonly string[] }[] = [
  { name: 'Communication', modules: ['TEAM_CHAT', 'AI_ASSISTANT'] },
  { name: 'People', modules: ['HR', 'TIME_TRACKER', 'TIMESHEETS'] },
  { name: 'Sales & CRM', modules: ['CRM', 'SALES', 'POS'] },
  { name: 'Operations', modules: ['PROJECTS', 'INVENTORY', 'PURCHASE'] },
];

export interface ModuleGroup {
  name: string;
  modules: string[];
}

/**
 * The company's modules under the catalogue's groups, in catalogue order; groups without any
 * are left out, and modules the catalogue does not know come last under "Other" in the
 * company's order.
 */
export function groupModules(companyModules: readonly string[]): ModuleGroup[] {
  const groups = MODULE_GROUPS.map(({ name, modules }) => ({
    name,
    modules: modules.filter((module) => companyModules.includes(module)),
  }));
  const known = new Set(MODULE_GROUPS.flatMap(({ modules }) => modules));
  groups.push({
    name: 'Other',
    modules: companyModules.filter((module) => !known.has(module)),
  });
  return groups.filter((group) => group.modules.length > 0);
}
