import { API_BASE } from '../config';
import { signOut } from '../session/signOut';
import { bearerHeader } from './authHeader';
import { NetworkFailure, UNAUTHORIZED, parseJsonOrEmpty, refusalMessage } from './failure';

/** Receives the fraction done, 0 to 1; called only when the total size is known. */
export type ProgressCallback = (fraction: number) => void;

function reportTo(onProgress: ProgressCallback) {
  return (event: ProgressEvent) => {
    if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
  };
}

interface TransferOptions {
  body?: FormData;
  onUploadProgress?: ProgressCallback;
  onDownloadProgress?: ProgressCallback;
}

// Binary transfers use XMLHttpRequest because fetch reports no upload progress.
function transfer(method: 'GET' | 'POST', path: string, options: TransferOptions) {
  return new Promise<ArrayBuffer>((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open(method, API_BASE + path);
    xhr.withCredentials = true;
    xhr.responseType = 'arraybuffer';
    for (const [name, value] of Object.entries(bearerHeader())) xhr.setRequestHeader(name, value);
    if (options.onUploadProgress) xhr.upload.onprogress = reportTo(options.onUploadProgress);
    if (options.onDownloadProgress) xhr.onprogress = reportTo(options.onDownloadProgress);
    xhr.onerror = () => reject(new NetworkFailure());
    xhr.onload = () => {
      const body = xhr.response as ArrayBuffer;
      if (xhr.status >= 200 && xhr.status < 300) {
        resolve(body);
      } else if (xhr.status === 401) {
        signOut();
        reject(new Error(UNAUTHORIZED));
      } else {
        const text = new TextDecoder().decode(body);
        reject(new Error(refusalMessage(parseJsonOrEmpty(text), xhr.status)));
      }
    };
    xhr.send(options.body ?? null);
  });
}

/** Sends one file as the multipart field `file` and completes with the parsed JSON reply. */
export async function upload<T>(
  path: string,
  file: Blob,
  onProgress?: ProgressCallback,
): Promise<T> {
  const form = new FormData();
  form.append('file', file);
  const body = await transfer('POST', path, { body: form, onUploadProgress: onProgress });
  return JSON.parse(new TextDecoder().decode(body)) as T;
}

/** Fetches a binary body with download progress. */
export function download(path: string, onProgress?: ProgressCallback): Promise<ArrayBuffer> {
  return transfer('GET', path, { onDownloadProgress: onProgress });
}
