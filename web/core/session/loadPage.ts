/** A full page load of an address on a new history entry (kept apart so tests can observe it). */
export function loadPage(address: string): void {
  window.location.assign(address);
}
