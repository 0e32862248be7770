import { describe, expect, it } from 'vitest';
import { applyThreadEvent, threadFromReply } from './threadEvents';
import { message } from './testing/fixtures';
import type { Message } from './types';

const t = new Date(2026, 0, 1, 10, 0);
const m1 = message('m1', t);
const m2 = message('m2', t);
const inOther: Message = { ...message('x', t), channelId: 'c-2' };

describe('live events on the thread', () => {
  it.each<
    [
      string,
      Message[] | undefined,
      { type: string; data: unknown },
      string | undefined,
      Message[] | undefined,
    ]
  >([
    [
      'a message of the selected conversation is appended',
      [m1],
      { type: 'message', data: m2 },
      'c-1',
      [m1, m2],
    ],
    [
      'it becomes the whole thread when none was loaded',
      undefined,
      { type: 'message', data: m2 },
      'c-1',
      [m2],
    ],
    [
      'a message of another conversation is ignored',
      [m1],
      { type: 'message', data: inOther },
      'c-1',
      [m1],
    ],
    ['nothing selected', undefined, { type: 'message', data: m2 }, undefined, undefined],
    [
      'a message the thread already holds is not added again',
      [m1, m2],
      { type: 'message', data: { ...m1, body: 'older copy' } },
      'c-1',
      [m1, m2],
    ],
    [
      'an edit replaces by id',
      [m1, m2],
      { type: 'message_edited', data: { ...m1, body: 'new' } },
      'c-1',
      [{ ...m1, body: 'new' }, m2],
    ],
    [
      'a deletion removes by id',
      [m1, m2],
      { type: 'message_deleted', data: { id: 'm1' } },
      'c-1',
      [m2],
    ],
    ['an unknown event changes nothing', [m1], { type: 'typing', data: {} }, 'c-1', [m1]],
  ])('%s', (_case, before, event, selected, after) => {
    expect(applyThreadEvent(before, event, selected)).toEqual(after);
  });

  it('keeps every message that arrives while the conversation stays open', () => {
    let thread: Message[] | undefined = [m1];
    for (let n = 0; n < 300; n++)
      thread = applyThreadEvent(thread, { type: 'message', data: message(`live-${n}`, t) }, 'c-1');
    expect(thread).toHaveLength(301);
    expect(thread![0]).toBe(m1);
    expect(thread!.at(-1)!.id).toBe('live-299');
  });

  it('keeps the same array when an edit or deletion concerns no loaded message', () => {
    const thread = [m1];
    expect(applyThreadEvent(thread, { type: 'message_edited', data: m2 }, 'c-1')).toBe(thread);
    expect(applyThreadEvent(thread, { type: 'message_deleted', data: { id: 'm2' } }, 'c-1')).toBe(
      thread,
    );
  });
});

describe('a list reply and the live events that crossed it', () => {
  const edited = { ...m2, body: 'edited', editedAt: t.toISOString() };
  it.each<[string, Message[], { type: string; data: unknown }[], Message[]]>([
    ['the reply was computed before the message', [m1], [{ type: 'message', data: m2 }], [m1, m2]],
    ['the reply already holds the message', [m1, m2], [{ type: 'message', data: m2 }], [m1, m2]],
    [
      'the reply already holds the edit',
      [m1, edited],
      [
        { type: 'message', data: m2 },
        { type: 'message_edited', data: edited },
      ],
      [m1, edited],
    ],
    [
      'a deletion the reply did not see yet',
      [m1, m2],
      [{ type: 'message_deleted', data: { id: 'm2' } }],
      [m1],
    ],
    ['a message of another conversation', [m1], [{ type: 'message', data: inOther }], [m1]],
  ])('%s', (_case, reply, missed, expected) => {
    expect(threadFromReply(reply, missed, 'c-1')).toEqual(expected);
  });
});
