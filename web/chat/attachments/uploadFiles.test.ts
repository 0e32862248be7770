import { describe, expect, it } from 'vitest';
import { NetworkFailure } from '../../core/api/failure';
import type { ProgressCallback } from '../../core/api/progress';
import { deferred } from '../testing/fakeTransport';
import { attachmentLimits } from './attachmentLimits';
import { uploadFiles } from './uploadFiles';
import { createUploadTracker } from './uploadTracker';

const limits = attachmentLimits('MEMBER');

function file(name: string, type = '', size = 10): File {
  const made = new File(['x'], name, { type });
  Object.defineProperty(made, 'size', { value: size });
  return made;
}

describe('uploadFiles', () => {
  it('gathers records in file order, refusals first, then each failure in its own words', async () => {
    const files = [
      file('a.pdf', 'application/pdf'),
      file('b.zip', 'application/zip'),
      file('c.txt', 'text/plain'),
      file('d.png', 'image/png'),
      file('e.csv', 'text/csv'),
      file('f.md', 'text/markdown'),
    ];
    const outcomes: Record<string, () => Promise<string>> = {
      'a.pdf': async () => 'record a',
      'c.txt': () => Promise.reject(new NetworkFailure()),
      'd.png': () => Promise.reject(new Error('Storage is full.')),
      // A rejection without an Error, as some callers give.
      // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors
      'e.csv': () => Promise.reject('no reason'),
      'f.md': async () => 'record f',
    };
    const outcome = await uploadFiles(files, (one) => outcomes[one.name]!(), limits);
    expect(outcome).toEqual({
      uploaded: ['record a', 'record f'],
      errors: [
        '"b.zip" isn\'t a supported file type. Allowed: PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images.',
        '"c.txt" failed to upload — check your connection and try again.',
        '"d.png": Storage is full.',
        '"e.csv" failed to upload.',
      ],
    });
  });

  it('starts every upload at once, each with its settled type', async () => {
    const started: string[] = [];
    const gates = [deferred<string>(), deferred<string>()];
    const running = uploadFiles(
      [file('notes.md', 'application/octet-stream'), file('README')],
      (one) => {
        started.push(`${one.name} ${one.type}`);
        return gates[started.length - 1]!.promise;
      },
      limits,
    );
    await Promise.resolve();
    expect(started).toEqual(['notes.md text/markdown', 'README text/plain']);
    gates[1]!.resolve('second');
    gates[0]!.resolve('first');
    expect((await running).uploaded).toEqual(['first', 'second']);
  });

  it('tracks each upload: progress, processing once all is sent, gone when settled', async () => {
    const tracker = createUploadTracker();
    const progress: ProgressCallback[] = [];
    const gates = [deferred<string>(), deferred<string>()];
    const running = uploadFiles(
      [file('a.pdf', 'application/pdf', 2048), file('b.pdf', 'application/pdf')],
      (_one, onProgress) => {
        progress.push(onProgress!);
        return gates[progress.length - 1]!.promise;
      },
      limits,
      tracker,
    );
    await Promise.resolve();
    const [first, second] = tracker.getSnapshot();
    expect(first).toMatchObject({
      fileName: 'a.pdf',
      mimeType: 'application/pdf',
      sizeBytes: 2048,
    });
    expect(second!.id).toBe(first!.id + 1);
    expect(tracker.getSnapshot().map((entry) => [entry.progress, entry.status])).toEqual([
      [0, 'uploading'],
      [0, 'uploading'],
    ]);

    progress[0]!(0.5);
    progress[1]!(1);
    expect(tracker.getSnapshot().map((entry) => [entry.progress, entry.status])).toEqual([
      [0.5, 'uploading'],
      [1, 'processing'],
    ]);

    gates[1]!.reject(new Error('Refused.'));
    await gates[1]!.promise.catch(() => undefined);
    await Promise.resolve();
    expect(tracker.getSnapshot().map((entry) => entry.fileName)).toEqual(['a.pdf']);
    gates[0]!.resolve('a');
    await running;
    expect(tracker.getSnapshot()).toEqual([]);
  });

  it('ids come from one counter shared by every tracker', async () => {
    const one = createUploadTracker();
    const other = createUploadTracker();
    const gate = deferred<void>();
    void one.track(file('a.txt'), () => gate.promise);
    void other.track(file('b.txt'), () => gate.promise);
    expect(other.getSnapshot()[0]!.id).toBe(one.getSnapshot()[0]!.id + 1);
    gate.resolve();
    await gate.promise;
  });
});
