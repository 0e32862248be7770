import { describe, expect, it, vi } from 'vitest';
import { followConversationRequests, requestConversation } from './conversationRequests';

describe('conversation requests', () => {
  it('open at once on a chat page, and wait for one when none is shown', () => {
    const early = vi.fn();
    requestConversation('c1');
    const stopEarly = followConversationRequests(early);
    expect(early).toHaveBeenCalledWith('c1');
    requestConversation('c2');
    expect(early).toHaveBeenLastCalledWith('c2');
    stopEarly();

    requestConversation('c3');
    requestConversation('c4');
    const late = vi.fn();
    const stopLate = followConversationRequests(late);
    // Only the last one asked for: the person clicked that one last.
    expect(late.mock.calls).toEqual([['c4']]);
    stopLate();
    expect(early).toHaveBeenCalledTimes(2);
  });
});
