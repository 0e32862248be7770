import { NetworkFailure } from './failure';
import type { Reply } from './request';

/** Receives the fraction done, 0 to 1; called only when the total size is known. */
export type ProgressCallback = (fraction: number) => void;

export interface Progress {
  upload?: ProgressCallback;
  download?: ProgressCallback;
}

interface XhrRequest {
  method: string;
  withCredentials: boolean;
  headers: Record<string, string>;
  body: BodyInit | undefined;
  progress: Progress;
}

function reportTo(onProgress: ProgressCallback) {
  return (event: ProgressEvent) => {
    if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
  };
}

// XMLHttpRequest because fetch reports no upload progress.
export function sendWithProgress(url: string, request: XhrRequest): Promise<Reply> {
  return new Promise<Reply>((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open(request.method, url);
    xhr.withCredentials = request.withCredentials;
    xhr.responseType = 'arraybuffer';
    for (const [name, value] of Object.entries(request.headers)) xhr.setRequestHeader(name, value);
    if (request.progress.upload) xhr.upload.onprogress = reportTo(request.progress.upload);
    if (request.progress.download) xhr.onprogress = reportTo(request.progress.download);
    xhr.onerror = () => reject(new NetworkFailure());
    xhr.onload = () => {
      const ok = xhr.status >= 200 && xhr.status < 300;
      resolve({ status: xhr.status, ok, bytes: xhr.response as ArrayBuffer });
    };
    xhr.send((request.body as XMLHttpRequestBodyInit | undefined) ?? null);
  });
}
