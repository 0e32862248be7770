import { formatSize } from '../fileKinds';
import { resolveAttachmentType } from './attachmentTypes';

export interface AttachmentLimits {
  installers: boolean;
  maxBytes: number;
  label: string;
}

export const BASE_LABEL =
  'PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images';

const USER_LIMITS: AttachmentLimits = {
  installers: false,
  maxBytes: 26_214_400,
  label: BASE_LABEL,
};

const SUPER_ADMIN_LIMITS: AttachmentLimits = {
  installers: true,
  maxBytes: 157_286_400,
  label: `${BASE_LABEL}, or installers (DMG, EXE, APK, DEB, RPM)`,
};

/** What the signed-in user may upload, by role. */
export function attachmentLimits(role: string | undefined): AttachmentLimits {
  return role === 'SUPER_ADMIN' ? SUPER_ADMIN_LIMITS : USER_LIMITS;
}

export function quoted(name: string): string {
  return `"${name}"`;
}

/** Why the file cannot be uploaded, or undefined when it can. */
export function validateAttachment(
  file: Pick<File, 'name' | 'type' | 'size'>,
  limits: AttachmentLimits,
): string | undefined {
  if (file.size > limits.maxBytes)
    return `${quoted(file.name)} is ${formatSize(file.size)} — attachments are limited to ${formatSize(limits.maxBytes)}.`;
  if (resolveAttachmentType(file, limits.installers) === undefined)
    return `${quoted(file.name)} isn't a supported file type. Allowed: ${limits.label}.`;
  return undefined;
}
