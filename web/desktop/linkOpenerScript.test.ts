import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

// The link opener script the desktop shell injects into every page, run as the shell runs it.
const SOURCE = readFileSync(
  resolve(import.meta.dirname, '../../shell/core/channel/link_opener_script.js'),
  'utf8',
);
let preventedByScript = false;
const invoke = vi.fn(async (..._args: unknown[]): Promise<unknown> => null);

beforeAll(() => {
  Object.defineProperty(window, '__orvane', { value: { invoke }, configurable: true });
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  (new Function(SOURCE) as () => void)();
  // After the script's listener: notes its decision, then keeps jsdom from navigating.
  window.addEventListener('click', (event) => {
    preventedByScript = event.defaultPrevented;
    event.preventDefault();
  });
});

beforeEach(() => {
  invoke.mockClear();
  document.body.innerHTML = '';
});

function clickLink(href: string, target: string, init: MouseEventInit = {}) {
  const link = document.createElement('a');
  link.href = href;
  if (target !== '') link.target = target;
  link.innerHTML = '<span>label</span>';
  document.body.append(link);
  const click = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
  link.firstElementChild!.dispatchEvent(click);
  return preventedByScript;
}

describe('the link opener script', () => {
  it.each([
    ['a new-window https link', 'https://example.com/a?b=1', '_blank', {}],
    ['a new-window http link', 'http://example.com/', '_blank', {}],
    ['a mail link for a new window', 'mailto:ada@example.com', '_blank', {}],
    ['a phone link clicked with Shift', 'tel:+441234', '', { shiftKey: true }],
    ['a web link clicked with Control', 'https://example.com/', '', { ctrlKey: true }],
  ])('opens %s with the system handler', (_case, href, target, init) => {
    expect(clickLink(href, target, init)).toBe(true);
    expect(invoke).toHaveBeenCalledExactlyOnceWith('shell.open_url', { url: href });
  });

  it.each([
    ['a plain click on a link in the same window', 'https://example.com/', '', {}],
    ['a click with Meta (Command)', 'https://example.com/', '_blank', { metaKey: true }],
    ['a click with Alt (Option)', 'https://example.com/', '_blank', { altKey: true }],
    ['another button', 'https://example.com/', '_blank', { button: 1 }],
    ['a javascript: link', 'javascript:alert(1)', '_blank', {}],
    ['a file: link', 'file:///etc/passwd', '_blank', { ctrlKey: true }],
    ['a page of the app itself', 'app://localhost/settings', '_blank', {}],
  ])('leaves %s to the page', (_case, href, target, init) => {
    expect(clickLink(href, target, init)).toBe(false);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('leaves a click the page has already handled', () => {
    document.addEventListener('click', (event) => event.preventDefault(), { once: true });
    clickLink('https://example.com/', '_blank');
    expect(invoke).not.toHaveBeenCalled();
  });

  it('keeps quiet when the shell refuses the address', async () => {
    invoke.mockRejectedValueOnce('Not allowed to open url mailto:a@example.com');
    expect(clickLink('mailto:a@example.com', '_blank')).toBe(true);
    await Promise.resolve();
  });
});
