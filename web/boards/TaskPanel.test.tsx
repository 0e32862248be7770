import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { useDialogs } from '../core/dialogs/dialogContext';
import { DialogProvider } from '../core/dialogs/DialogProvider';
import { makeTask } from './testing/fixtures';
import { TaskPanel } from './TaskPanel';
import type { Person, TaskChange } from './types';

const me: Person = { id: 'u1', fullName: 'Priya Shah', avatarUrl: null };
const task = makeTask('t1', { title: 'Write the release notes' });

/** The panel as the scrum page shows it: deleting asks through the page's dialogs first. */
function PanelAskingBeforeDelete({
  onClose,
  onAnswer,
}: {
  onClose: () => void;
  onAnswer: (confirmed: boolean) => void;
}) {
  const dialogs = useDialogs();
  const onDelete = async () =>
    onAnswer(await dialogs.confirm({ title: 'Delete this task?', confirmLabel: 'Delete' }));
  return (
    <TaskPanel
      task={task}
      me={me}
      members={[me]}
      sprints={[]}
      onChange={vi.fn()}
      onDelete={() => void onDelete()}
      onClose={onClose}
    />
  );
}

describe('task panel', () => {
  it('lets Escape dismiss the delete confirmation alone, and only then the panel', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const onAnswer = vi.fn();
    render(
      <DialogProvider>
        <PanelAskingBeforeDelete onClose={onClose} onAnswer={onAnswer} />
      </DialogProvider>,
    );

    await user.click(screen.getByRole('button', { name: 'Delete task' }));
    expect(screen.getByRole('alertdialog', { name: 'Delete this task?' })).toBeInTheDocument();
    await user.keyboard('{Escape}');

    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onAnswer).toHaveBeenCalledWith(false);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog', { name: `Task: ${task.title}` })).toBeInTheDocument();

    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    { typed: '3e', sent: [], shown: '5' },
    { typed: '-', sent: [], shown: '5' },
    { typed: '--', sent: [], shown: '5' },
    { typed: '', sent: [{ storyPoints: null }], shown: '' },
    { typed: '8', sent: [{ storyPoints: 8 }], shown: '8' },
  ])('story points typed as "$typed" send $sent', async ({ typed, sent, shown }) => {
    const user = userEvent.setup();
    const onChange = vi.fn<(change: TaskChange) => void>();
    render(
      <TaskPanel
        task={{ ...task, storyPoints: 5 }}
        me={me}
        members={[me]}
        sprints={[]}
        onChange={onChange}
        onDelete={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    const field = screen.getByLabelText('Story points');
    await user.clear(field);
    if (typed !== '') await user.type(field, typed);
    await user.tab();

    expect(onChange.mock.calls).toEqual(sent.map((change) => [change]));
    expect(field).toHaveValue(shown);
  });
});
