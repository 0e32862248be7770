import type { Message } from './types';

const BLOCK_GAP_MS = 3_600_000;

export interface ThreadRow {
  message: Message;
  /** A date divider precedes this message. */
  startsBlock: boolean;
  firstOfRun: boolean;
  lastOfRun: boolean;
}

function sameLocalDay(a: Date, b: Date): boolean {
  return (
    a.getFullYear() === b.getFullYear() &&
    a.getMonth() === b.getMonth() &&
    a.getDate() === b.getDate()
  );
}

function startsBlock(message: Message, previous: Message | undefined): boolean {
  if (!previous) return true;
  const at = new Date(message.createdAt);
  const before = new Date(previous.createdAt);
  return !sameLocalDay(at, before) || at.getTime() - before.getTime() >= BLOCK_GAP_MS;
}

/** Splits the thread into blocks (date dividers) and runs (one author, no divider between). */
export function layoutThread(messages: readonly Message[]): ThreadRow[] {
  const blockStarts = messages.map((message, index) => startsBlock(message, messages[index - 1]));
  const continuesRun = (index: number): boolean => {
    const previous = messages[index - 1];
    const message = messages[index];
    return (
      previous !== undefined &&
      message !== undefined &&
      previous.author.id === message.author.id &&
      !blockStarts[index]
    );
  };
  return messages.map((message, index) => ({
    message,
    startsBlock: blockStarts[index] ?? true,
    firstOfRun: !continuesRun(index),
    lastOfRun: !continuesRun(index + 1),
  }));
}
