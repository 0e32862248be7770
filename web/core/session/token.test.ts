import { describe, expect, it } from 'vitest';
import { makeToken } from '../testing/tokens';
import { tokenExpired, tokenPayload } from './token';

const NOW_MS = 1_800_000_000_000;
const NOW_S = NOW_MS / 1000;

describe('tokenPayload', () => {
  it.each([
    ['no dot', 'abcdef'],
    ['empty payload segment', 'a..c'],
    ['bad base64', 'a.@@@!.c'],
    ['base64 of text that is not JSON', `a.${btoa('not json')}.c`],
    ['JSON that is not an object', `a.${btoa('[1,2]')}.c`],
  ])('gives none for %s', (_name, token) => {
    expect(tokenPayload(token)).toBeNull();
  });

  it('reads base64url without padding, with - and _ in it', () => {
    // "?>" encodes to "Pz4" in base64url: it needs the - / _ swap and the missing padding.
    const token = makeToken({ exp: 5, note: '??>>', sub: 'ü' });
    expect(token.split('.')[1]).toMatch(/[-_]/);
    expect(tokenPayload(token)).toEqual({ exp: 5, note: '??>>', sub: 'ü' });
  });
});

describe('tokenExpired', () => {
  it.each([
    ['an unreadable token', 'garbage', true],
    ['a payload without exp', makeToken({ iat: NOW_S }), false],
    ['exp in the past', makeToken({ exp: NOW_S - 1 }), true],
    ['exp a fraction of a second ago', makeToken({ exp: NOW_S - 0.001 }), true],
    ['exp exactly now', makeToken({ exp: NOW_S }), false],
    ['exp in the future', makeToken({ exp: NOW_S + 60 }), false],
  ])('%s → %s', (_name, token, expired) => {
    expect(tokenExpired(token, NOW_MS)).toBe(expired);
  });
});
