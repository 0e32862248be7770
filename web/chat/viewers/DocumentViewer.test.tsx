import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { AttachmentDownloader } from '../attachments/useAttachmentDownloader';
import type { Attachment } from '../types';
import { DocumentViewer } from './DocumentViewer';
import { PREVIEW_MISSING } from './documentPages';

const preview = vi.hoisted(() => vi.fn<(id: string) => Promise<ArrayBuffer>>());

vi.mock('../chatApi', () => ({ chatApi: { attachments: { preview } } }));
// The renderer needs a real browser; these cases never get as far as opening a document.
vi.mock('./pdfRenderer', () => ({ openPdf: vi.fn(), isCancelledDrawing: () => false }));

const slides: Attachment = {
  id: 'a-1',
  fileName: 'plan.pptx',
  mimeType: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  sizeBytes: 100,
  fileUrl: '/files/a-1',
};

function downloader(): AttachmentDownloader {
  return { download: vi.fn(() => Promise.resolve()), progress: new Map() };
}

describe('document viewer', () => {
  beforeEach(() => {
    // jsdom lays nothing out, so the stage never resizes.
    vi.stubGlobal(
      'ResizeObserver',
      class {
        observe() {}
        disconnect() {}
      },
    );
  });

  it('says slides are being prepared while the service converts them', async () => {
    preview.mockReturnValue(new Promise(() => {}));
    render(<DocumentViewer attachment={slides} onClose={() => {}} downloader={downloader()} />);
    expect(
      await screen.findByText('Preparing slides… the first time can take a few seconds.'),
    ).toBeInTheDocument();
    // The close button takes the focus in an effect, which may run after the text shows.
    await waitFor(() => expect(screen.getByRole('button', { name: 'Close viewer' })).toHaveFocus());
  });

  it('offers the download when the service has no preview', async () => {
    preview.mockRejectedValue(new Error('Request failed: 404'));
    const files = downloader();
    const onClose = vi.fn();
    render(<DocumentViewer attachment={slides} onClose={onClose} downloader={files} />);
    expect(await screen.findByText(PREVIEW_MISSING)).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Download instead' }));
    expect(files.download).toHaveBeenCalledWith(slides);
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalled();
  });
});
