import { describe, expect, it } from 'vitest';
import { ROLE_CHOICES, groupModules, moduleLabel, roleChoiceLabel } from './roles';

describe('role labels', () => {
  it.each([
    ['USER', 'User'],
    ['COMPANY_ADMIN', 'Company Admin'],
    ['HR_MANAGER', 'Hr Manager'],
    ['POS_MANAGER', 'Pos Manager'],
    ['OJT_TRAINEE', 'On the Job Training'],
    ['SUPER_ADMIN', 'Super Admin'],
  ])('%s reads %s', (role, label) => {
    expect(roleChoiceLabel(role)).toBe(label);
  });

  it('offers the eleven roles a person can be given, never Super Admin', () => {
    expect(ROLE_CHOICES).toHaveLength(11);
    expect(ROLE_CHOICES[0]).toBe('USER');
    expect(ROLE_CHOICES.at(-1)).toBe('OJT_TRAINEE');
    expect(ROLE_CHOICES).not.toContain('SUPER_ADMIN');
  });
});

describe('module labels', () => {
  it.each([
    ['TEAM_CHAT', 'Chat'],
    ['AI_ASSISTANT', 'AI Assistant'],
    ['HR', 'HR'],
    ['CRM', 'CRM'],
    ['POS', 'Point of Sale'],
    ['TIME_TRACKER', 'Time Tracker'],
    ['TIMESHEETS', 'Timesheets'],
    ['SALES', 'Sales'],
    ['PROJECTS', 'Projects'],
    ['FLEET_MANAGEMENT', 'Fleet Management'],
  ])('%s reads %s', (module, label) => {
    expect(moduleLabel(module)).toBe(label);
  });
});

describe('module groups', () => {
  it('lists the company modules by catalogue group, leaving out empty groups', () => {
    expect(groupModules(['PROJECTS', 'HR', 'TEAM_CHAT', 'TIMESHEETS'])).toEqual([
      { name: 'Communication', modules: ['TEAM_CHAT'] },
      { name: 'People', modules: ['HR', 'TIMESHEETS'] },
      { name: 'Operations', modules: ['PROJECTS'] },
    ]);
  });

  it('puts unknown modules last under Other, in the company order', () => {
    expect(groupModules(['ZETA', 'CRM', 'ALPHA'])).toEqual([
      { name: 'Sales & CRM', modules: ['CRM'] },
      { name: 'Other', modules: ['ZETA', 'ALPHA'] },
    ]);
  });

  it('has no groups for a company without modules', () => {
    expect(groupModules([])).toEqual([]);
  });
});
