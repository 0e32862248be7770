import { refusal, replyJson, request, type Reply } from './request';
import type { ProgressCallback } from './progress';

export type { ProgressCallback } from './progress';

function binary(reply: Reply): ArrayBuffer {
  if (!reply.ok) throw refusal(reply);
  return reply.bytes;
}

/** Sends one file as the multipart field `file` and completes with the parsed JSON reply. */
export async function upload<T>(
  path: string,
  file: Blob,
  onProgress?: ProgressCallback,
): Promise<T> {
  const form = new FormData();
  form.append('file', file);
  const reply = await request(path, {
    method: 'POST',
    body: { form },
    cookies: 'include',
    progress: { upload: onProgress },
  });
  binary(reply);
  return replyJson<T>(reply);
}

/** Fetches a binary body with download progress. */
export async function download(path: string, onProgress?: ProgressCallback): Promise<ArrayBuffer> {
  const reply = await request(path, { cookies: 'include', progress: { download: onProgress } });
  return binary(reply);
}
