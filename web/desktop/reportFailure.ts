/** Shell calls the user cannot act on still leave a trace in the page's console. */
export function reportFailure(action: string): (error: unknown) => void {
  return (error) => console.error(`${action} failed`, error);
}
