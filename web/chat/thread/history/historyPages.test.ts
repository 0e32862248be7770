import { describe, expect, it } from 'vitest';
import { message } from '../../testing/fixtures';
import type { LiveEvent, Message } from '../../types';
import { aroundMessage, replayMissed, withNewerPage, withOlderPage } from './historyPages';

const t = new Date(2026, 0, 1, 10, 0);
const thread = (...ids: string[]): Message[] => ids.map((id) => message(id, t));
const idsOf = (messages: readonly Message[]) => messages.map((shown) => shown.id);

describe('pages merged into the loaded history', () => {
  it.each<[string, string[], string[], string[]]>([
    ['an older page goes before', ['m3', 'm4'], ['m1', 'm2'], ['m1', 'm2', 'm3', 'm4']],
    [
      'a page that overlaps (a message posted between requests) keeps each message once',
      ['m3', 'm4', 'm5'],
      ['m2', 'm3', 'm4'],
      ['m2', 'm3', 'm4', 'm5'],
    ],
    ['an empty page changes nothing', ['m1'], [], ['m1']],
    ['onto nothing loaded', [], ['m1', 'm2'], ['m1', 'm2']],
  ])('%s', (_case, loaded, page, merged) => {
    expect(idsOf(withOlderPage(thread(...loaded), thread(...page)))).toEqual(merged);
  });

  it('keeps the loaded copy of a message both hold: it may carry a live edit the page missed', () => {
    const edited = { ...message('m2', t), body: 'edited live' };
    const merged = withOlderPage([edited, message('m3', t)], thread('m1', 'm2'));
    expect(merged[1]).toBe(edited);
    expect(withNewerPage([message('m1', t), edited], thread('m2', 'm3'))[1]).toBe(edited);
  });

  it.each<[string, string[], string[], string[]]>([
    ['a newer page goes after', ['m1', 'm2'], ['m3', 'm4'], ['m1', 'm2', 'm3', 'm4']],
    [
      'a live message the page holds too is kept once, where it is',
      ['m1', 'm2', 'm3'],
      ['m3', 'm4'],
      ['m1', 'm2', 'm3', 'm4'],
    ],
  ])('%s', (_case, loaded, page, merged) => {
    expect(idsOf(withNewerPage(thread(...loaded), thread(...page)))).toEqual(merged);
  });

  it('opens at a message between the pages before and after it', () => {
    const target = message('m3', t);
    expect(idsOf(aroundMessage(thread('m1', 'm2'), target, thread('m4', 'm5')))).toEqual([
      'm1',
      'm2',
      'm3',
      'm4',
      'm5',
    ]);
    expect(idsOf(aroundMessage([], target, []))).toEqual(['m3']);
  });
});

describe('live events seen while a page was requested', () => {
  const arrived: LiveEvent = { type: 'message', data: message('live', t) };
  const edited: LiveEvent = { type: 'message_edited', data: { ...message('m1', t), body: 'new' } };
  const deleted: LiveEvent = { type: 'message_deleted', data: { id: 'm2' } };

  it('are replayed onto a thread that reaches the latest message', () => {
    const replayed = replayMissed(thread('m1', 'm2'), [arrived, edited, deleted], 'c-1', {
      hasOlder: true,
      hasNewer: false,
    });
    expect(idsOf(replayed)).toEqual(['m1', 'live']);
    expect(replayed[0]!.body).toBe('new');
  });

  it('bring no new message to a thread that ends before the latest, but edits and deletions apply', () => {
    const replayed = replayMissed(thread('m1', 'm2'), [arrived, edited, deleted], 'c-1', {
      hasOlder: false,
      hasNewer: true,
    });
    expect(idsOf(replayed)).toEqual(['m1']);
    expect(replayed[0]!.body).toBe('new');
  });
});
