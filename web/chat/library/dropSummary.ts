import { validateAttachment, type AttachmentLimits } from '../attachments/attachmentLimits';
import { resolveAttachmentType } from '../attachments/attachmentTypes';
import { formatSize } from '../fileKinds';

/** How many dropped files the drop dialog lists by name. */
export const LISTED_DROPS = 6;

export interface DroppedFile {
  file: File;
  /** Why the file cannot be uploaded, or undefined when it can. */
  refusal: string | undefined;
  /** The type it would be uploaded with, for its icon; the reported type when refused. */
  type: string;
}

export interface DropSummary {
  /** The files that pass the checks, in drop order. */
  passing: File[];
  /** The first dropped files, each with its verdict. */
  listed: DroppedFile[];
  /** How many dropped files are not listed. */
  more: number;
}

/** Every dropped file checked against the person's limits, as the drop dialog shows it. */
export function summarizeDrop(files: readonly File[], limits: AttachmentLimits): DropSummary {
  const checked = files.map((file) => ({
    file,
    refusal: validateAttachment(file, limits),
    type: resolveAttachmentType(file, limits.installers) ?? file.type,
  }));
  return {
    passing: checked.filter((entry) => entry.refusal === undefined).map((entry) => entry.file),
    listed: checked.slice(0, LISTED_DROPS),
    more: Math.max(0, files.length - LISTED_DROPS),
  };
}

export function dropTitle(passing: number): string {
  if (passing === 0) return 'Nothing to upload';
  return `Upload ${passing} file${passing === 1 ? '' : 's'} to your Library?`;
}

export function dropNote(passing: number, limits: AttachmentLimits): string {
  if (passing > 0) return 'Only you can see them until you share them to a chat.';
  return `None of these files can be uploaded. Allowed: ${limits.label}, up to ${formatSize(limits.maxBytes)}.`;
}
