import { describe, expect, it } from 'vitest';
import { fileKind, formatSize } from './fileKinds';

describe('formatSize', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1_048_575, '1024.0 KB'],
    [1_048_576, '1.0 MB'],
    [26_214_400, '25.0 MB'],
  ])('%i bytes → %s', (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });
});

describe('fileKind', () => {
  it.each([
    ['image/webp', 'image'],
    ['application/vnd.debian.binary-package', 'installer'],
    ['text/csv', 'spreadsheet'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'spreadsheet'],
    ['application/vnd.ms-powerpoint', 'slides'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'slides'],
    ['application/pdf', 'document'],
    ['application/msword', 'document'],
    ['text/markdown', 'document'],
    ['application/json', 'file'],
  ])('%s → %s', (mimeType, kind) => {
    expect(fileKind(mimeType)).toBe(kind);
  });
});
