import {
  File,
  FileImage,
  FileSpreadsheet,
  FileText,
  Package,
  Presentation,
  type LucideIcon,
} from 'lucide-react';

export function isImage(mimeType: string): boolean {
  return mimeType.startsWith('image/');
}

export function formatSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}

const INSTALLER_TYPES = [
  'application/x-apple-diskimage',
  'application/vnd.microsoft.portable-executable',
  'application/vnd.android.package-archive',
  'application/vnd.debian.binary-package',
  'application/x-rpm',
];

export type FileKind = 'image' | 'installer' | 'spreadsheet' | 'slides' | 'document' | 'file';

/** The kind of a file by its type; the first rule that matches wins. */
export function fileKind(mimeType: string): FileKind {
  const type = mimeType.toLowerCase();
  if (isImage(type)) return 'image';
  if (INSTALLER_TYPES.includes(type)) return 'installer';
  if (/csv|sheet|excel/.test(type)) return 'spreadsheet';
  if (/presentation|powerpoint/.test(type)) return 'slides';
  if (/pdf|word/.test(type) || type.startsWith('text/')) return 'document';
  return 'file';
}

export const KIND_ICONS: Record<FileKind, LucideIcon> = {
  image: FileImage,
  installer: Package,
  spreadsheet: FileSpreadsheet,
  slides: Presentation,
  document: FileText,
  file: File,
};
