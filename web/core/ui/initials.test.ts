import { describe, expect, it } from 'vitest';
import { initials } from './initials';

describe('initials', () => {
  it.each([
    ['one word gives one letter', 'Ana', 'A'],
    ['three words give the first two', 'mary ann lee', 'MA'],
    ['white space only', '   \t ', '?'],
    ['empty', '', '?'],
    ['runs of white space and padding', '  li \n  wei ', 'LW'],
    ['a letter outside the basic plane stays whole', '𝒜da Byron', '𝒜B'],
  ])('%s', (_case, name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});
