import { render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { makeTask } from './testing/fixtures';
import { TaskList } from './TaskList';

describe('the backlog list', () => {
  it('shows a task that left the backlog status, in a group of its own status', () => {
    render(
      <TaskList
        tasks={[
          makeTask('waiting', { status: 'BACKLOG' }),
          makeTask('finished in Projects', { status: 'DONE' }),
        ]}
        backlog
        openAdd={null}
        setOpenAdd={vi.fn()}
        onOpenTask={vi.fn()}
        onToggleDone={vi.fn()}
        onCreate={vi.fn(() => Promise.resolve(true))}
      />,
    );
    const groups = screen.getAllByRole('region').map((group) => group.getAttribute('aria-label'));
    expect(groups).toEqual(['Backlog', 'Done']);
    const done = screen.getByRole('region', { name: 'Done' });
    expect(within(done).getByText('finished in Projects')).toBeInTheDocument();
  });
});
