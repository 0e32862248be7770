import { describe, expect, it, vi } from 'vitest';
import type { ConfirmOptions } from '../../core/dialogs/dialogTypes';
import type { Attachment } from '../types';
import { downloadAttachment, downloadName, type DownloadDeps } from './attachmentDownload';

const report: Attachment = {
  id: 'att-1',
  fileName: 'report.pdf',
  mimeType: 'application/pdf',
  sizeBytes: 1536,
  fileUrl: '/files/report.pdf',
};

function deps(desktop: boolean, answers: boolean[], extra: Partial<DownloadDeps> = {}) {
  const log: string[] = [];
  const confirms: ConfirmOptions[] = [];
  const bytes = new ArrayBuffer(3);
  const made: DownloadDeps = {
    desktop,
    confirm: async (options) => {
      confirms.push(options);
      const answer = answers.shift() ?? false;
      log.push(`confirm ${options.title} → ${answer}`);
      return answer;
    },
    alert: async (options) => {
      log.push(`alert ${options.title}: ${options.message}`);
    },
    fetchBytes: async (id, onProgress) => {
      log.push(`fetch ${id}`);
      onProgress(0.5);
      return bytes;
    },
    saveDownload: async (_bytes, name) => {
      log.push(`save ${name}`);
      return `/home/me/Downloads/${name}`;
    },
    revealInFolder: async (path) => {
      log.push(`reveal ${path}`);
    },
    saveInBrowser: (_bytes, name, type) => log.push(`browser ${name} ${type}`),
    setProgress: (id, fraction) => log.push(`progress ${id} ${fraction}`),
    ...extra,
  };
  return { made, log, confirms };
}

describe('downloadName', () => {
  it.each([
    ['holiday.photo.png', 'image/png', 'holiday.photo.webp'],
    ['scan', 'image/jpeg', 'scan.webp'],
    ['report.pdf', 'application/pdf', 'report.pdf'],
  ])('%s (%s) → %s', (fileName, mimeType, name) => {
    expect(downloadName({ fileName, mimeType })).toBe(name);
  });
});

describe('downloadAttachment', () => {
  it('in the desktop saves through the shell, offers the folder and clears progress last', async () => {
    const { made, log, confirms } = deps(true, [true, true]);
    await downloadAttachment(report, made);
    expect(confirms[0]).toEqual({
      title: 'Download this file?',
      message: '"report.pdf" (1.5 KB) will be saved to your Downloads folder.',
      confirmLabel: 'Download',
    });
    expect(confirms[1]).toEqual({
      title: 'Download complete',
      message: 'Saved to /home/me/Downloads/report.pdf',
      confirmLabel: 'Show in folder',
      cancelLabel: 'Close',
    });
    expect(log).toEqual([
      'confirm Download this file? → true',
      'progress att-1 0',
      'fetch att-1',
      'progress att-1 0.5',
      'save report.pdf',
      'confirm Download complete → true',
      'reveal /home/me/Downloads/report.pdf',
      'progress att-1 undefined',
    ]);
  });

  it('in a browser hands an image over as WebP to the device', async () => {
    const { made, log, confirms } = deps(false, [true]);
    await downloadAttachment({ ...report, fileName: 'cat.png', mimeType: 'image/png' }, made);
    expect(confirms[0]).toMatchObject({
      title: 'Download this image?',
      message: '"cat.webp" (1.5 KB) will be saved to your device.',
    });
    expect(log.slice(-2)).toEqual(['browser cat.webp image/png', 'progress att-1 undefined']);
  });

  it('declining fetches nothing', async () => {
    const { made, log } = deps(true, [false]);
    await downloadAttachment(report, made);
    expect(log).toEqual(['confirm Download this file? → false']);
  });

  it.each([
    ['a failed fetch', { fetchBytes: () => Promise.reject(new Error('Not found.')) }, 'Not found.'],
    [
      'a failed save',
      { saveDownload: () => Promise.reject(new Error("Couldn't save /d/a: No space left")) },
      "Couldn't save /d/a: No space left",
    ],
    [
      'a failure without words',
      { fetchBytes: () => Promise.reject(new Error('')) },
      'Please try again.',
    ],
  ])('%s ends in an alert and leaves no progress behind', async (_case, extra, message) => {
    const { made, log } = deps(true, [true], extra);
    await downloadAttachment(report, made);
    expect(log.slice(-2)).toEqual([
      `alert Couldn't download the file: ${message}`,
      'progress att-1 undefined',
    ]);
  });

  it('keeps the progress entry until the completion confirm is answered', async () => {
    let answer!: (value: boolean) => void;
    const setProgress = vi.fn();
    const { made } = deps(true, [true], { setProgress });
    const confirm = made.confirm;
    made.confirm = (options) =>
      options.title === 'Download complete'
        ? new Promise<boolean>((resolve) => (answer = resolve))
        : confirm(options);
    const running = downloadAttachment(report, made);
    await vi.waitFor(() => expect(answer).toBeDefined());
    expect(setProgress).not.toHaveBeenCalledWith('att-1', undefined);
    answer(false);
    await running;
    expect(setProgress).toHaveBeenLastCalledWith('att-1', undefined);
  });
});
