import type { Message } from './types';

/** What the copy button copies: the text, else the attachments' addresses one per line. */
export function copyTextOf(message: Pick<Message, 'body' | 'attachments'>): string {
  const body = (message.body ?? '').trim();
  if (body !== '') return body;
  return message.attachments.map((attachment) => attachment.fileUrl).join('\n');
}

function copyWithHiddenTextArea(text: string): boolean {
  const area = document.createElement('textarea');
  area.value = text;
  area.readOnly = true;
  area.setAttribute('aria-hidden', 'true');
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  try {
    area.select();
    return document.execCommand('copy');
  } catch {
    return false;
  } finally {
    area.remove();
  }
}

/** Copies through the clipboard interface, falling back to the document's copy command. */
export async function copyToClipboard(text: string): Promise<boolean> {
  try {
    if (!navigator.clipboard) throw new Error('no clipboard');
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return copyWithHiddenTextArea(text);
  }
}
