import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import type { DialogService } from './dialogTypes';
import { DialogProvider } from './DialogProvider';
import { useDialogs } from './dialogContext';

function renderService(): DialogService {
  let service: DialogService | undefined;
  function Grab() {
    service = useDialogs();
    return null;
  }
  render(
    <DialogProvider>
      <Grab />
    </DialogProvider>,
  );
  return service!;
}

describe('dialog service', () => {
  it('shows two confirmations one after the other, each settling its own caller', async () => {
    const user = userEvent.setup();
    const dialogs = renderService();
    let first: Promise<boolean>, second: Promise<boolean>;
    act(() => {
      first = dialogs.confirm({ title: 'Delete?', danger: true, confirmLabel: 'Delete' });
      second = dialogs.confirm({ title: 'Archive?' });
    });

    expect(screen.getByRole('alertdialog', { name: 'Delete?' })).toBeInTheDocument();
    expect(screen.queryByRole('alertdialog', { name: 'Archive?' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveFocus();
    await user.click(screen.getByRole('button', { name: 'Delete' }));
    await expect(first!).resolves.toBe(true);

    expect(screen.getByRole('alertdialog', { name: 'Archive?' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    await expect(second!).resolves.toBe(false);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it('cancels only the front dialog on Escape', async () => {
    const user = userEvent.setup();
    const dialogs = renderService();
    let front: Promise<boolean>;
    let queued: Promise<void>;
    act(() => {
      front = dialogs.confirm({ title: 'Leave group?' });
      queued = dialogs.alert({ title: 'Saved', message: 'All done.' });
    });
    await user.keyboard('{Escape}');
    await expect(front!).resolves.toBe(false);

    const alert = screen.getByRole('dialog', { name: 'Saved' });
    expect(alert).toHaveAccessibleDescription('All done.');
    await user.click(screen.getByRole('button', { name: 'OK' }));
    await expect(queued!).resolves.toBeUndefined();
  });

  it('never confirms a blank prompt; Escape then completes it with none', async () => {
    const user = userEvent.setup();
    const dialogs = renderService();
    let answer: Promise<string | null>;
    act(() => {
      answer = dialogs.prompt({ title: 'Rename group', placeholder: 'Group name' });
    });
    const field = screen.getByRole('textbox', { name: 'Rename group' });
    expect(field).toHaveFocus();
    await user.type(field, '   {Enter}');
    const save = screen.getByRole('button', { name: 'Save' });
    expect(save).toBeDisabled();
    expect(screen.getByRole('alertdialog')).toBeInTheDocument();

    await user.keyboard('{Escape}');
    await expect(answer!).resolves.toBeNull();
  });

  it('completes a prompt with the trimmed text on Enter', async () => {
    const user = userEvent.setup();
    const dialogs = renderService();
    let answer: Promise<string | null>;
    act(() => {
      answer = dialogs.prompt({ title: 'Name', defaultValue: 'Old' });
    });
    await user.clear(screen.getByRole('textbox'));
    await user.type(screen.getByRole('textbox'), '  Design team  {Enter}');
    await expect(answer!).resolves.toBe('Design team');
  });

  it('cancels on a click on the backdrop', async () => {
    const user = userEvent.setup();
    const dialogs = renderService();
    let answer: Promise<boolean>;
    act(() => {
      answer = dialogs.confirm({ title: 'Sure?' });
    });
    await user.click(screen.getByRole('alertdialog').parentElement!);
    await expect(answer!).resolves.toBe(false);
  });
});
