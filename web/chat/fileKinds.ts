import {
  File,
  FileImage,
  FileSpreadsheet,
  FileText,
  Package,
  Presentation,
  type LucideIcon,
} from 'lucide-react';
import { isInstallerType } from './attachments/attachmentTypes';

export function isImage(mimeType: string): boolean {
  return mimeType.startsWith('image/');
}

export function formatSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}

// Opened in the document viewer instead of downloaded; the service turns slides into PDF.
const PREVIEWABLE_TYPES = new Set([
  'application/pdf',
  'application/vnd.ms-powerpoint',
  'application/vnd.openxmlformats-officedocument.presentationml.presentation',
]);

export function isPreviewable(mimeType: string): boolean {
  return PREVIEWABLE_TYPES.has(mimeType);
}

export type FileKind = 'image' | 'installer' | 'spreadsheet' | 'slides' | 'document' | 'file';

/** The kind of a file by its type; the first rule that matches wins. */
export function fileKind(mimeType: string): FileKind {
  const type = mimeType.toLowerCase();
  if (isImage(type)) return 'image';
  if (isInstallerType(type)) return 'installer';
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
