/** The types a file may be uploaded with, by file-name extension. */
export const ALLOWED_TYPES: Readonly<Record<string, string>> = {
  pdf: 'application/pdf',
  doc: 'application/msword',
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  xls: 'application/vnd.ms-excel',
  xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  ppt: 'application/vnd.ms-powerpoint',
  pptx: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  csv: 'text/csv',
  json: 'application/json',
  txt: 'text/plain',
  md: 'text/markdown',
  markdown: 'text/markdown',
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  webp: 'image/webp',
  gif: 'image/gif',
};

/** Installers: only a super admin may upload them, and the extension alone decides. */
export const INSTALLER_TYPES: Readonly<Record<string, string>> = {
  dmg: 'application/x-apple-diskimage',
  exe: 'application/vnd.microsoft.portable-executable',
  apk: 'application/vnd.android.package-archive',
  deb: 'application/vnd.debian.binary-package',
  rpm: 'application/x-rpm',
};

const ALLOWED = new Set(Object.values(ALLOWED_TYPES));
const INSTALLERS = new Set(Object.values(INSTALLER_TYPES));

// What browsers report when they do not know; the name decides instead.
const UNINFORMATIVE = new Set([
  '',
  'application/octet-stream',
  'binary/octet-stream',
  'application/zip',
  'application/x-zip-compressed',
]);

const PLAIN_TEXT_NAMES = new Set(['readme', 'license', 'changelog', 'contributing']);

export function isInstallerType(mimeType: string): boolean {
  return INSTALLERS.has(mimeType);
}

/** What follows the last "." of the trimmed, lower-cased name, unless that dot comes first. */
export function extensionOf(name: string): string | undefined {
  const lower = name.trim().toLowerCase();
  const dot = lower.lastIndexOf('.');
  return dot > 0 ? lower.slice(dot + 1) : undefined;
}

function typeFromName(name: string): string | undefined {
  const extension = extensionOf(name);
  if (extension !== undefined)
    return Object.hasOwn(ALLOWED_TYPES, extension) ? ALLOWED_TYPES[extension] : undefined;
  return PLAIN_TEXT_NAMES.has(name.trim().toLowerCase()) ? 'text/plain' : undefined;
}

/** The type to upload the file with, or undefined when the file is refused. */
export function resolveAttachmentType(
  file: Pick<File, 'name' | 'type'>,
  installersAllowed: boolean,
): string | undefined {
  const extension = extensionOf(file.name);
  if (extension !== undefined && Object.hasOwn(INSTALLER_TYPES, extension))
    return installersAllowed ? INSTALLER_TYPES[extension] : undefined;
  const reported = file.type === 'text/x-markdown' ? 'text/markdown' : file.type;
  if (ALLOWED.has(reported)) return reported;
  if (UNINFORMATIVE.has(reported)) return typeFromName(file.name);
  return undefined;
}

/** The file as it is uploaded: a copy carrying the resolved type when the browser's differs. */
export function withType(file: File, mimeType: string): File {
  if (file.type === mimeType) return file;
  return new File([file], file.name, { type: mimeType, lastModified: file.lastModified });
}
