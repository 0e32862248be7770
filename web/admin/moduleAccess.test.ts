import { describe, expect, it } from 'vitest';
import {
  accessFooter,
  editableCopy,
  pendingChanges,
  roleCoverage,
  setAllModules,
  setAllowed,
  type ModuleAccess,
} from './moduleAccess';

const SAVED: ModuleAccess = {
  roles: ['USER', 'HR_MANAGER', 'OJT_TRAINEE'],
  modules: ['TEAM_CHAT', 'HR', 'PROJECTS'],
  access: { USER: ['TEAM_CHAT', 'PROJECTS'], HR_MANAGER: ['TEAM_CHAT', 'HR', 'PROJECTS'] },
};

describe('pending access changes', () => {
  it('has none before anything is edited', () => {
    expect(pendingChanges(SAVED, editableCopy(SAVED))).toEqual([]);
  });

  it('has none after ticking a box and unticking it again', () => {
    const ticked = setAllowed(editableCopy(SAVED), 'USER', 'HR', true);
    expect(pendingChanges(SAVED, ticked)).toHaveLength(1);
    expect(pendingChanges(SAVED, setAllowed(ticked, 'USER', 'HR', false))).toEqual([]);
  });

  it('lists each differing cell role by role in the service order', () => {
    let edited = editableCopy(SAVED);
    edited = setAllowed(edited, 'OJT_TRAINEE', 'PROJECTS', true);
    edited = setAllowed(edited, 'USER', 'TEAM_CHAT', false);
    edited = setAllowed(edited, 'HR_MANAGER', 'HR', false);
    const changes = pendingChanges(SAVED, edited);
    expect(changes).toEqual([
      { role: 'USER', module: 'TEAM_CHAT', allowed: false },
      { role: 'HR_MANAGER', module: 'HR', allowed: false },
      { role: 'OJT_TRAINEE', module: 'PROJECTS', allowed: true },
    ]);
    expect(accessFooter({ error: '', saved: false, pending: changes.length })).toBe(
      '3 unsaved changes',
    );
  });

  it('ticks and clears a whole column', () => {
    const all = setAllModules(editableCopy(SAVED), 'OJT_TRAINEE', SAVED.modules, true);
    expect(pendingChanges(SAVED, all)).toHaveLength(3);
    const none = setAllModules(editableCopy(SAVED), 'USER', SAVED.modules, false);
    expect(pendingChanges(SAVED, none)).toEqual([
      { role: 'USER', module: 'TEAM_CHAT', allowed: false },
      { role: 'USER', module: 'PROJECTS', allowed: false },
    ]);
  });
});

describe('a role column header', () => {
  it.each([
    ['HR_MANAGER', 'all'],
    ['USER', 'some'],
    ['OJT_TRAINEE', 'none'],
  ] as const)('%s shows %s', (role, coverage) => {
    expect(roleCoverage(editableCopy(SAVED), role, SAVED.modules)).toBe(coverage);
  });
});

describe('the access footer', () => {
  it.each([
    [{ error: '', saved: false, pending: 0 }, ''],
    [{ error: '', saved: false, pending: 1 }, '1 unsaved change'],
    [{ error: '', saved: true, pending: 0 }, 'Access saved.'],
    [{ error: '', saved: true, pending: 2 }, '2 unsaved changes'],
    [
      { error: 'Failed to save module access.', saved: false, pending: 2 },
      'Failed to save module access.',
    ],
  ])('%o reads "%s"', (state, text) => {
    expect(accessFooter(state)).toBe(text);
  });
});
