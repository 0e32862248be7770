import { NetworkFailure } from '../../core/api/failure';
import type { ProgressCallback } from '../../core/api/progress';
import { quoted, validateAttachment, type AttachmentLimits } from './attachmentLimits';
import { resolveAttachmentType, withType } from './attachmentTypes';
import type { UploadTracker } from './uploadTracker';

export type UploadOperation<T> = (file: File, onProgress?: ProgressCallback) => Promise<T>;

export interface UploadOutcome<T> {
  /** The records returned, in file order. */
  uploaded: T[];
  /** The refusals in file order, then the failed uploads in file order. */
  errors: string[];
}

function uploadFailureText(name: string, failure: unknown): string {
  if (failure instanceof NetworkFailure)
    return `${quoted(name)} failed to upload — check your connection and try again.`;
  if (failure instanceof Error && failure.message !== '')
    return `${quoted(name)}: ${failure.message}`;
  return `${quoted(name)} failed to upload.`;
}

/**
 * Uploads every file that passes the checks, all at once and each on its own, and settles
 * when all have: one failure does not stop the others.
 */
export async function uploadFiles<T>(
  files: readonly File[],
  upload: UploadOperation<T>,
  limits: AttachmentLimits,
  tracker?: UploadTracker,
): Promise<UploadOutcome<T>> {
  const errors: string[] = [];
  const accepted: File[] = [];
  for (const file of files) {
    const refusal = validateAttachment(file, limits);
    if (refusal === undefined) accepted.push(file);
    else errors.push(refusal);
  }

  const settled = await Promise.allSettled(
    accepted.map((file) => {
      const typed = withType(file, resolveAttachmentType(file, limits.installers) ?? file.type);
      return tracker
        ? tracker.track(typed, (onProgress) => upload(typed, onProgress))
        : upload(typed);
    }),
  );

  const uploaded: T[] = [];
  accepted.forEach((file, index) => {
    const outcome = settled[index];
    if (outcome?.status === 'fulfilled') uploaded.push(outcome.value);
    else errors.push(uploadFailureText(file.name, outcome?.reason));
  });
  return { uploaded, errors };
}
