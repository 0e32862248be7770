import { describe, expect, it, vi } from 'vitest';
import { deletePickedMessages, type DeleteDialogs } from './batchDelete';

function deferredRemover(failing: Set<string>) {
  const batches: string[][] = [];
  let current: string[] = [];
  const remove = vi.fn(async (id: string) => {
    current.push(id);
    // Requests of one batch are all started before any of them settles.
    await Promise.resolve();
    if (current.length > 0) {
      batches.push(current);
      current = [];
    }
    if (failing.has(id)) throw new Error('nope');
  });
  return { remove, batches };
}

function dialogs(confirmed = true) {
  return {
    confirm: vi.fn<DeleteDialogs['confirm']>().mockResolvedValue(confirmed),
    alert: vi.fn<DeleteDialogs['alert']>().mockResolvedValue(undefined),
  };
}

const nine = Array.from({ length: 9 }, (_, index) => `m${index + 1}`);

describe('deleting picked messages', () => {
  it('sends batches of four in the order picked', async () => {
    const { remove, batches } = deferredRemover(new Set());
    const ui = dialogs();
    await expect(deletePickedMessages(nine, remove, ui)).resolves.toEqual(nine);
    expect(batches).toEqual([nine.slice(0, 4), nine.slice(4, 8), nine.slice(8)]);
    expect(ui.confirm).toHaveBeenCalledWith({
      title: 'Delete 9 messages?',
      message: "They will be removed for everyone in this chat. This can't be undone.",
      confirmLabel: 'Delete',
      danger: true,
    });
    expect(ui.alert).not.toHaveBeenCalled();
  });

  it('two failures: seven removed and an alert naming two', async () => {
    const { remove } = deferredRemover(new Set(['m2', 'm9']));
    const ui = dialogs();
    const deleted = await deletePickedMessages(nine, remove, ui);
    expect(deleted).toEqual(nine.filter((id) => id !== 'm2' && id !== 'm9'));
    expect(ui.alert).toHaveBeenCalledWith({
      title: '2 messages not deleted',
      message: 'Please try again.',
    });
  });

  it('one message uses the singular', async () => {
    const { remove } = deferredRemover(new Set(['m1']));
    const ui = dialogs();
    await deletePickedMessages(['m1'], remove, ui);
    expect(ui.confirm.mock.calls[0]![0].title).toBe('Delete 1 message?');
    expect(ui.alert).toHaveBeenCalledWith({
      title: '1 message not deleted',
      message: 'Please try again.',
    });
  });

  it.each([
    ['nothing picked', [] as string[], true],
    ['the user declines', ['m1'], false],
  ])('%s: nothing is sent', async (_case, picked, confirmed) => {
    const { remove } = deferredRemover(new Set());
    await expect(deletePickedMessages(picked, remove, dialogs(confirmed))).resolves.toBeNull();
    expect(remove).not.toHaveBeenCalled();
  });
});
