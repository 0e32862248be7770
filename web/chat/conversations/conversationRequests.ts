type Open = (channelId: string) => void;

const followers = new Set<Open>();
// A conversation asked for while no chat page was there to open it, as from another page.
let waiting: string | undefined;

/** Asks the chat page to open the conversation, now or as soon as it is shown. */
export function requestConversation(channelId: string): void {
  if (followers.size === 0) {
    waiting = channelId;
    return;
  }
  for (const open of followers) open(channelId);
}

/** Opens every conversation asked for, one asked for before first; returns the way to stop. */
export function followConversationRequests(open: Open): () => void {
  followers.add(open);
  if (waiting !== undefined) {
    const channelId = waiting;
    waiting = undefined;
    open(channelId);
  }
  return () => followers.delete(open);
}
