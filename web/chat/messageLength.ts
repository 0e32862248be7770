/** The service refuses message texts longer than this, counted after trimming. */
export const MESSAGE_MAX_LENGTH = 10_000;

export const MESSAGE_TOO_LONG = 'The message can be at most 10,000 characters.';

/** Counted as the service counts: UTF-16 units of the trimmed text. */
export function isTooLong(text: string): boolean {
  return text.trim().length > MESSAGE_MAX_LENGTH;
}
