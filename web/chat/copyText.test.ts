import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { copyTextOf, copyToClipboard } from './copyText';
import type { Attachment } from './types';

const file = (fileUrl: string): Attachment => ({
  id: fileUrl,
  fileName: 'f',
  mimeType: 'application/pdf',
  sizeBytes: 1,
  fileUrl,
});

describe('copy text', () => {
  it.each([
    ['trimmed text', { body: '  hello  ', attachments: [file('u1')] }, 'hello'],
    [
      'attachments only: their addresses one per line',
      { body: null, attachments: [file('u1'), file('u2')] },
      'u1\nu2',
    ],
    ['blank text falls back to attachments', { body: '   ', attachments: [file('u1')] }, 'u1'],
    ['neither: nothing to copy', { body: null, attachments: [] }, ''],
  ])('%s', (_case, msg, expected) => {
    expect(copyTextOf(msg)).toBe(expected);
  });
});

describe('copyToClipboard', () => {
  const execCommand = vi.fn();

  beforeEach(() => {
    Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true });
    execCommand.mockReset();
  });

  it('uses the clipboard when it accepts', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    await expect(copyToClipboard('x')).resolves.toBe(true);
    expect(writeText).toHaveBeenCalledWith('x');
    expect(execCommand).not.toHaveBeenCalled();
  });

  it.each([
    ['the copy command succeeds', true],
    ['the copy command fails', false],
  ])('falls back to a hidden text area when refused: %s', async (_case, commandResult) => {
    vi.stubGlobal('navigator', {
      clipboard: { writeText: vi.fn().mockRejectedValue(new Error('denied')) },
    });
    let copied = '';
    execCommand.mockImplementation(() => {
      const area = document.querySelector('textarea')!;
      copied = area.value.slice(area.selectionStart, area.selectionEnd);
      expect(area.readOnly).toBe(true);
      return commandResult;
    });
    await expect(copyToClipboard('fallback text')).resolves.toBe(commandResult);
    expect(copied).toBe('fallback text');
    expect(document.querySelector('textarea')).toBeNull();
  });

  afterEach(() => {
    vi.unstubAllGlobals();
  });
});
