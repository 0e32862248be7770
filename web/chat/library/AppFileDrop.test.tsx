import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DialogProvider } from '../../core/dialogs/DialogProvider';
import { AppFileDrop } from './AppFileDrop';
import { useLibraryUploadCount } from './libraryUploads';

const uploads = vi.hoisted(() => ({
  upload: vi.fn<(file: File) => Promise<unknown>>(),
}));

vi.mock('../chatApi', () => ({
  chatApi: { library: { upload: (file: File) => uploads.upload(file) } },
}));

// The size is told rather than filled, so a file over the limit costs nothing.
const pdf = (name: string, size = 3) =>
  Object.defineProperty(new File(['x'], name, { type: 'application/pdf' }), 'size', {
    value: size,
  });
const zip = (name: string) => new File(['z'], name, { type: 'application/zip' });

function Counter() {
  return <p>batches settled: {useLibraryUploadCount()}</p>;
}

function renderApp(role = 'USER') {
  return render(
    <MemoryRouter initialEntries={['/settings']}>
      <DialogProvider>
        <Routes>
          <Route path="/settings" element={<p>settings page</p>} />
          <Route path="/library" element={<p>library page</p>} />
        </Routes>
        <Counter />
        <AppFileDrop role={role} />
      </DialogProvider>
    </MemoryRouter>,
  );
}

const dragged = (files: File[]) => ({ dataTransfer: { types: ['Files'], files, dropEffect: '' } });

function drop(files: File[]) {
  fireEvent.dragEnter(document.body, dragged(files));
  fireEvent.drop(document.body, dragged(files));
}

const settled = () => Number(screen.getByText(/batches settled/).textContent?.split(': ')[1]);

describe('files dropped on the app', () => {
  beforeEach(() => {
    uploads.upload.mockReset();
  });

  it('shows the overlay while files are dragged over, and none for other drags', () => {
    renderApp();
    fireEvent.dragEnter(document.body, { dataTransfer: { types: ['text/plain'], files: [] } });
    expect(screen.queryByText('Drop to upload to your Library')).toBeNull();
    fireEvent.dragEnter(document.body, dragged([pdf('a.pdf')]));
    expect(screen.getByText('Drop to upload to your Library')).toBeInTheDocument();
    fireEvent.dragLeave(document.body, dragged([pdf('a.pdf')]));
    expect(screen.queryByText('Drop to upload to your Library')).toBeNull();
  });

  it('lists the first six files with sizes or refusals, and counts the rest', () => {
    renderApp();
    const files = [
      pdf('one.pdf', 1536),
      zip('two.zip'),
      ...['3', '4', '5', '6', '7', '8', '9'].map((n) => pdf(`${n}.pdf`)),
    ];
    drop(files);
    const dialog = screen.getByRole('alertdialog', { name: 'Upload 8 files to your Library?' });
    const rows = within(dialog).getAllByRole('listitem');
    expect(rows.map((row) => row.textContent)).toEqual([
      'one.pdf1.5 KB',
      'two.zip"two.zip" isn\'t a supported file type. Allowed: PDF, Word, PowerPoint, Excel, ' +
        'CSV, JSON, TXT, Markdown, README or images.',
      '3.pdf3 B',
      '4.pdf3 B',
      '5.pdf3 B',
      '6.pdf3 B',
    ]);
    expect(dialog).toHaveTextContent('and 3 more…');
    expect(dialog).toHaveTextContent('Only you can see them until you share them to a chat.');
    expect(within(dialog).getByRole('button', { name: 'Upload' })).toHaveFocus();
  });

  it.each([
    ['one file is named in the singular', [pdf('a.pdf')], 'Upload 1 file to your Library?'],
    ['six files list no more', ['1', '2', '3', '4', '5', '6'].map((n) => pdf(`${n}.pdf`)), null],
  ])('%s', (_case, files, title) => {
    renderApp();
    drop(files);
    const dialog = screen.getByRole('alertdialog');
    if (title !== null) expect(dialog).toHaveAccessibleName(title);
    expect(dialog).not.toHaveTextContent('more…');
  });

  it('with only refused files there is nothing to upload and no Upload button', () => {
    renderApp();
    drop([zip('a.zip'), pdf('big.pdf', 26_214_401)]);
    const dialog = screen.getByRole('alertdialog', { name: 'Nothing to upload' });
    expect(dialog).toHaveTextContent(
      'None of these files can be uploaded. Allowed: PDF, Word, PowerPoint, Excel, CSV, JSON, ' +
        'TXT, Markdown, README or images, up to 25.0 MB.',
    );
    expect(dialog).toHaveTextContent('"big.pdf" is 25.0 MB — attachments are limited to 25.0 MB.');
    expect(within(dialog).queryByRole('button', { name: 'Upload' })).toBeNull();
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toBeInTheDocument();
  });

  it('a super admin may drop an installer, up to the larger limit', () => {
    renderApp('SUPER_ADMIN');
    drop([new File(['MZ'], 'setup.exe', { type: '' })]);
    expect(
      screen.getByRole('alertdialog', { name: 'Upload 1 file to your Library?' }),
    ).toBeInTheDocument();
  });

  it.each([
    ['Cancel', () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['the close button', () => userEvent.click(screen.getByRole('button', { name: 'Close' }))],
    [
      'a click outside',
      async () => {
        fireEvent.mouseDown(screen.getByRole('alertdialog').parentElement!);
      },
    ],
  ])('%s closes the dialog without uploading', async (_case, close) => {
    renderApp();
    drop([pdf('a.pdf')]);
    // While the dialog is open a new drag is not taken.
    fireEvent.dragEnter(document.body, dragged([pdf('b.pdf')]));
    expect(screen.queryByText('Drop to upload to your Library')).toBeNull();
    await close();
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(uploads.upload).not.toHaveBeenCalled();
    expect(screen.getByText('settings page')).toBeInTheDocument();
  });

  it('Upload goes to the Library, uploads the passing files and reports the failures', async () => {
    uploads.upload.mockImplementation(async (file) => {
      if (file.name === 'b.pdf') throw new Error('The disk is full.');
      return { data: { id: file.name } };
    });
    renderApp();
    const before = settled();
    drop([pdf('a.pdf'), zip('skip.zip'), pdf('b.pdf')]);
    await userEvent.click(screen.getByRole('button', { name: 'Upload' }));
    expect(screen.getByText('library page')).toBeInTheDocument();
    expect(uploads.upload.mock.calls.map(([file]) => file.name)).toEqual(['a.pdf', 'b.pdf']);
    const alert = await screen.findByRole('dialog', { name: "Some files weren't uploaded" });
    expect(alert).toHaveTextContent('"b.pdf": The disk is full.');
    expect(alert).not.toHaveTextContent('skip.zip');
    expect(settled()).toBe(before + 1);
  });

  it('a batch that all succeeds counts as settled without an alert', async () => {
    uploads.upload.mockResolvedValue({ data: {} });
    renderApp();
    const before = settled();
    drop([pdf('a.pdf')]);
    await userEvent.click(screen.getByRole('button', { name: 'Upload' }));
    await waitFor(() => expect(settled()).toBe(before + 1));
    await act(async () => {});
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
