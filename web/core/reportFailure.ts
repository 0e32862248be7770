/**
 * Failures the person cannot act on (a badge update, a background refresh, a shell step
 * that the next one supersedes) still leave a trace in the page's console.
 */
export function reportFailure(action: string): (error: unknown) => void {
  return (error) => console.error(`${action} failed`, error);
}
