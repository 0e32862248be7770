import { describe, expect, it } from 'vitest';
import { splitLinks } from './links';

const links = (text: string) =>
  splitLinks(text)
    .filter((segment) => segment.kind === 'link')
    .map((segment) => segment.text);

describe('links', () => {
  it.each([
    ['full stop ending a sentence', 'See https://example.com/a.', ['https://example.com/a']],
    [
      'comma, colon, semicolon',
      'https://a.io/x, https://b.io: https://c.io;',
      ['https://a.io/x', 'https://b.io', 'https://c.io'],
    ],
    ['question and exclamation', 'Is it http://a.io/?q=1?! yes', ['http://a.io/?q=1']],
    ['closing bracket', '(see https://a.io/page)', ['https://a.io/page']],
    ['closing square bracket', '[https://a.io/page]', ['https://a.io/page']],
    ['quotes', `"https://a.io/x" and 'https://b.io/y'`, ['https://a.io/x', 'https://b.io/y']],
    ['stops at a less-than sign', 'https://a.io/x<script>', ['https://a.io/x']],
    ['inner punctuation stays', 'https://a.io/a.b,c?d=e', ['https://a.io/a.b,c?d=e']],
    ['other schemes are not links', 'javascript:alert(1) ftp://a.io mailto:x@y.z', []],
  ])('%s', (_case, text, expected) => {
    expect(links(text)).toEqual(expected);
  });

  it('keeps every character of the text in order', () => {
    const text = 'Hi <b>you</b>, read https://a.io/x. Then (http://b.io).';
    expect(
      splitLinks(text)
        .map((segment) => segment.text)
        .join(''),
    ).toBe(text);
  });
});
