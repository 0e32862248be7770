import { afterEach, describe, expect, it, vi } from 'vitest';
import { listenForExternalLinks } from './externalLinks';

const stops: Array<() => void> = [];
afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  document.body.innerHTML = '';
});

function clickLink(html: string) {
  const openExternal = vi.fn();
  stops.push(listenForExternalLinks(openExternal));
  document.body.innerHTML = html;
  const target = document.querySelector('[data-click]') ?? document.querySelector('a')!;
  let followed = false;
  // Last in the bubbling order: records the page's decision, then keeps jsdom from navigating.
  const record = (event: MouseEvent) => {
    followed = !event.defaultPrevented;
    event.preventDefault();
  };
  window.addEventListener('click', record);
  stops.push(() => window.removeEventListener('click', record));
  target.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
  return { openExternal, followed };
}

describe('links in the panel', () => {
  it.each([
    ['<a href="https://example.org/doc?q=1">doc</a>', 'https://example.org/doc?q=1'],
    ['<a href="http://intranet.test/">site</a>', 'http://intranet.test/'],
    ['<a href="https://example.org/"><span data-click>inner</span></a>', 'https://example.org/'],
  ])('opens %s in the browser', (html, url) => {
    const { openExternal, followed } = clickLink(html);
    expect(openExternal).toHaveBeenCalledWith(url);
    expect(followed).toBe(false);
  });

  it.each([
    ['same origin', `<a href="${window.location.origin}/settings">settings</a>`],
    ['relative', '<a href="/library">library</a>'],
    ['mail', '<a href="mailto:someone@example.org">mail</a>'],
    ['no address', '<a>plain</a>'],
    [
      'handled by the page',
      '<a href="https://example.org/" onclick="event.preventDefault()">x</a>',
    ],
  ])('leaves a %s link to the page', (name, html) => {
    const { openExternal, followed } = clickLink(html);
    expect(openExternal).not.toHaveBeenCalled();
    expect(followed).toBe(name !== 'handled by the page');
  });
});
