import { render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { User } from '../../core/session/user';
import { testUser } from '../../core/testing/users';
import { BottomBar } from './Navigation';

function user(role: string): User {
  return testUser({ role });
}

function renderBar(role: string, unread: number) {
  render(
    <MemoryRouter initialEntries={['/scrum']}>
      <BottomBar user={user(role)} unread={unread} />
    </MemoryRouter>,
  );
  return screen.getByRole('navigation', { name: 'Bottom bar' });
}

describe('bottom bar', () => {
  it.each([
    ['USER', ['Chat', 'Library', 'Scrum Board', 'Settings']],
    ['OJT_TRAINEE', ['Chat', 'Library', 'Scrum Board', 'Settings']],
    ['COMPANY_ADMIN', ['Chat', 'Library', 'Scrum Board', 'Users & Roles', 'Settings']],
    ['SUPER_ADMIN', ['Chat', 'Library', 'Scrum Board', 'Users & Roles', 'Settings']],
  ])('shows %s its buttons', (role, labels) => {
    const bar = renderBar(role, 0);
    const buttons = within(bar).getAllByRole('button');
    expect(buttons.map((button) => button.textContent)).toEqual(labels);
    expect(within(bar).getByRole('button', { current: 'page' })).toHaveTextContent('Scrum Board');
  });

  it.each([
    [0, null, null],
    [7, '7', '7 unread'],
    [99, '99', '99 unread'],
    [100, '99+', '100 unread'],
  ])('shows an unread count of %i as %s', (count, text, label) => {
    const bar = renderBar('USER', count);
    const badge = bar.querySelector('.unread-badge');
    expect(badge?.textContent ?? null).toBe(text);
    expect(badge?.getAttribute('aria-label') ?? null).toBe(label);
  });
});
