import { describe, expect, it } from 'vitest';
import { NetworkFailure } from '../../core/api/failure';
import {
  PREVIEW_MISSING,
  PREVIEW_UNREACHABLE,
  PREVIEW_UNREADABLE,
  documentKey,
  movePage,
  pageWord,
  previewErrorText,
  type PageMove,
} from './documentPages';

describe('page moves', () => {
  it.each<[string, number, number | undefined, PageMove, number]>([
    ['next', 2, 5, 'next', 3],
    ['next on the last page stays', 5, 5, 'next', 5],
    ['previous on the first page stays', 1, 5, 'prev', 1],
    ['end goes to the last page', 2, 5, 'last', 5],
    ['home goes to page 1', 4, 5, 'first', 1],
    ['an unknown count holds at 1', 1, undefined, 'next', 1],
  ])('%s', (_name, page, count, move, expected) => {
    expect(movePage(page, count, move)).toBe(expected);
  });
});

describe('document keys', () => {
  it.each([
    ['Escape', 'close', false],
    [' ', 'next', true],
    ['PageDown', 'next', true],
    ['ArrowUp', 'prev', true],
    ['Home', 'first', false],
    ['End', 'last', false],
    ['=', 'zoomIn', true],
    ['_', 'zoomOut', true],
    ['0', 'fit', true],
  ])('%j does %s', (key, action, preventDefault) => {
    expect(documentKey(key)).toEqual({ action, preventDefault });
  });

  it('leaves other keys alone', () => {
    expect(documentKey('a')).toBeNull();
    expect(documentKey('Tab')).toBeNull();
  });
});

describe('preview error texts', () => {
  it.each<[string, unknown, string]>([
    ['no connection', new NetworkFailure(), PREVIEW_UNREACHABLE],
    ['a 404 without a service text', new Error('Request failed: 404'), PREVIEW_MISSING],
    ['the service’s own text', new Error('File not found.'), 'File not found.'],
    ['no message at all', new Error(''), PREVIEW_UNREADABLE],
    ['not an error', 'boom', PREVIEW_UNREADABLE],
  ])('%s', (_name, failure, expected) => {
    expect(previewErrorText(failure)).toBe(expected);
  });
});

describe('page word', () => {
  it.each([
    ['application/pdf', 'Page'],
    ['application/vnd.ms-powerpoint', 'Slide'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'Slide'],
  ])('%s → %s', (type, word) => {
    expect(pageWord(type)).toBe(word);
  });
});
