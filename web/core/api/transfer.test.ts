import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPage } from '../session/loadPage';
import { storeToken } from '../session/token';
import { NetworkFailure } from './failure';
import { download, upload } from './transfer';

vi.mock('../session/loadPage', () => ({ loadPage: vi.fn() }));

/** Just enough of XMLHttpRequest for one transfer, driven by the test. */
class FakeXhr {
  static last: FakeXhr;
  method = '';
  url = '';
  withCredentials = false;
  responseType = '';
  status = 0;
  response: ArrayBuffer = new ArrayBuffer(0);
  headers: Record<string, string> = {};
  body: unknown;
  upload: { onprogress?: (event: ProgressEvent) => void } = {};
  onprogress?: (event: ProgressEvent) => void;
  onload?: () => void;
  onerror?: () => void;

  constructor() {
    FakeXhr.last = this;
  }
  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }
  setRequestHeader(name: string, value: string) {
    this.headers[name] = value;
  }
  send(body: unknown) {
    this.body = body;
  }
  finish(status: number, text: string) {
    this.status = status;
    this.response = new TextEncoder().encode(text).buffer;
    this.onload?.();
  }
}

function progress(loaded: number, total: number, lengthComputable = true) {
  return { loaded, total, lengthComputable } as ProgressEvent;
}

describe('upload and download requests', () => {
  beforeEach(() => {
    vi.stubGlobal('XMLHttpRequest', FakeXhr);
    vi.mocked(loadPage).mockReset();
  });
  afterEach(() => vi.unstubAllGlobals());

  it('uploads the file as field "file" with the token and cookies, and parses the reply', async () => {
    storeToken('tok');
    const file = new File(['hello'], 'a.txt', { type: 'text/plain' });
    const result = upload('/auth/me/avatar', file);
    const xhr = FakeXhr.last;
    expect(xhr.method).toBe('POST');
    expect(xhr.withCredentials).toBe(true);
    expect(xhr.headers).toEqual({ Authorization: 'Bearer tok' });
    expect((xhr.body as FormData).get('file')).toBeInstanceOf(File);
    xhr.finish(200, '{"avatarUrl":"/a.webp"}');
    await expect(result).resolves.toEqual({ avatarUrl: '/a.webp' });
  });

  it('reports fractions only when the total is known', async () => {
    const fractions: number[] = [];
    const result = upload('/x', new Blob(['12345678']), (f) => fractions.push(f));
    const xhr = FakeXhr.last;
    xhr.upload.onprogress!(progress(3, 0, false));
    xhr.upload.onprogress!(progress(2, 8));
    xhr.upload.onprogress!(progress(8, 8));
    xhr.finish(200, '{}');
    await result;
    expect(fractions).toEqual([0.25, 1]);
  });

  it('downloads the binary body with download progress', async () => {
    const fractions: number[] = [];
    const result = download('/api/chat/attachments/a1/download', (f) => fractions.push(f));
    const xhr = FakeXhr.last;
    expect(xhr.method).toBe('GET');
    expect(xhr.headers).toEqual({});
    xhr.onprogress!(progress(5, 10));
    xhr.finish(200, 'bytes');
    expect(new TextDecoder().decode(await result)).toBe('bytes');
    expect(fractions).toEqual([0.5]);
  });

  it.each([
    ['the error text', 413, '{"error":"File too large."}', 'File too large.'],
    ['the status when the body is not JSON', 502, 'Bad gateway', 'Request failed: 502'],
  ])('fails with %s', async (_name, status, body, message) => {
    const result = download('/x');
    FakeXhr.last.finish(status, body);
    await expect(result).rejects.toThrow(new Error(message));
  });

  it('signs out on 401', async () => {
    storeToken('tok');
    const result = upload('/x', new Blob(['1']));
    FakeXhr.last.finish(401, '{}');
    await expect(result).rejects.toThrow(new Error('UNAUTHORIZED'));
    expect(localStorage.length).toBe(0);
    expect(loadPage).toHaveBeenCalledWith('/login');
  });

  it('fails with the network failure when the network fails', async () => {
    const result = download('/x');
    FakeXhr.last.onerror!();
    await expect(result).rejects.toThrow(new NetworkFailure());
  });
});
