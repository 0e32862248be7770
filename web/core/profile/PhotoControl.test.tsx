import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { DialogProvider } from '../dialogs/DialogProvider';
import type { ProgressCallback } from '../api/transfer';
import { PhotoControl } from './PhotoControl';

function photo(name: string, type: string, size: number): File {
  const file = new File(['x'], name, { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

function renderControl(photoUrl: string | null = null) {
  const upload = vi.fn<(file: File, onProgress: ProgressCallback) => Promise<unknown>>(
    async () => undefined,
  );
  const remove = vi.fn(async () => undefined);
  render(
    <DialogProvider>
      <PhotoControl
        name="Ada Lovelace"
        photoUrl={photoUrl}
        hint="PNG, JPEG, WebP or GIF, up to 5 MB."
        removeMessage="Your initials will show instead."
        upload={upload}
        remove={remove}
      />
    </DialogProvider>,
  );
  // The chooser's own filter is the browser's; these checks must hold without it.
  const user = userEvent.setup({ applyAccept: false });
  const choose = (file: File) => user.upload(screen.getByLabelText('Photo file'), file);
  return { upload, remove, user, choose };
}

describe('the photo control', () => {
  it.each([
    ['exactly 5 MB passes', photo('a.png', 'image/png', 5_242_880), null],
    [
      'one byte more is refused',
      photo('a.png', 'image/png', 5_242_881),
      'Photos can be up to 5 MB.',
    ],
    ['a BMP is refused', photo('a.bmp', 'image/bmp', 10), 'Use a PNG, JPEG, WebP or GIF image.'],
    [
      'the type is checked first',
      photo('a.bmp', 'image/bmp', 9e6),
      'Use a PNG, JPEG, WebP or GIF image.',
    ],
  ])('%s', async (_case, file, refusal) => {
    const { upload, choose } = renderControl();
    await choose(file);
    if (refusal === null) {
      expect(upload).toHaveBeenCalledWith(file, expect.any(Function));
      return;
    }
    const alert = await screen.findByRole('dialog', { name: "Can't use that photo" });
    expect(alert).toHaveTextContent(refusal);
    expect(upload).not.toHaveBeenCalled();
  });

  it('shows the progress, then a spinner, and takes the same file twice', async () => {
    const { upload, choose } = renderControl();
    let report: ProgressCallback = () => {};
    let finish = () => {};
    upload.mockImplementation(
      (_file, onProgress) =>
        new Promise((resolve) => {
          report = onProgress;
          finish = () => resolve(undefined);
        }),
    );
    const file = photo('me.webp', 'image/webp', 100);
    await choose(file);
    expect(screen.getByRole('button', { name: 'Upload photo' })).toBeDisabled();
    act(() => report(0.426));
    expect(screen.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '43');
    expect(screen.getByText('43%')).toBeInTheDocument();
    act(() => report(1));
    expect(screen.queryByRole('progressbar')).toBeNull();
    expect(screen.getByRole('status', { name: 'Processing photo' })).toBeInTheDocument();
    await act(async () => finish());
    expect(screen.queryByRole('status')).toBeNull();

    upload.mockResolvedValue(undefined);
    await choose(file);
    expect(upload).toHaveBeenCalledTimes(2);
  });

  it('says why an upload failed and leaves the photo as it was', async () => {
    const { upload, choose } = renderControl('/me.webp');
    upload.mockRejectedValueOnce(new Error('The service is busy.'));
    upload.mockRejectedValueOnce(new Error(''));
    await choose(photo('me.png', 'image/png', 10));
    const first = await screen.findByRole('dialog', { name: 'Photo not updated' });
    expect(first).toHaveTextContent('The service is busy.');
    await userEvent.click(within(first).getByRole('button'));
    await choose(photo('me.png', 'image/png', 10));
    expect(await screen.findByRole('dialog', { name: 'Photo not updated' })).toHaveTextContent(
      'Please try again.',
    );
    expect(screen.getByRole('button', { name: 'Change photo' })).toBeEnabled();
  });

  it('removes the photo only after the question is confirmed', async () => {
    const { remove, user } = renderControl('/me.webp');
    await user.click(screen.getByRole('button', { name: 'Remove' }));
    const question = screen.getByRole('alertdialog', { name: 'Remove the photo?' });
    expect(question).toHaveTextContent('Your initials will show instead.');
    await user.click(within(question).getByRole('button', { name: 'Cancel' }));
    expect(remove).not.toHaveBeenCalled();

    remove.mockRejectedValueOnce(new Error('Not now.'));
    await user.click(screen.getByRole('button', { name: 'Remove' }));
    await user.click(
      within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Remove' }),
    );
    expect(remove).toHaveBeenCalledTimes(1);
    expect(await screen.findByRole('dialog', { name: 'Photo not removed' })).toHaveTextContent(
      'Not now.',
    );
  });

  it('offers no buttons when it may not be edited', () => {
    render(
      <DialogProvider>
        <PhotoControl
          name="Design"
          photoUrl="/g.webp"
          editable={false}
          upload={vi.fn()}
          remove={vi.fn()}
          removeMessage=""
        />
      </DialogProvider>,
    );
    expect(screen.queryByRole('button')).toBeNull();
  });
});
