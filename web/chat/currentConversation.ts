// The conversation the chat page shows, published for code outside the page (the message
// notifier asks whether the user is looking at a conversation).
let current: string | undefined;

export function currentConversation(): string | undefined {
  return current;
}

export function setCurrentConversation(id: string | undefined): void {
  current = id;
}
