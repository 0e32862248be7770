// Set once a page load has begun: a second one would abort the first, and the page is leaving anyway.
let leaving = false;

// A page restored from the back-forward cache is showing again and may need to leave anew.
window.addEventListener('pageshow', (event) => {
  if (event.persisted) leaving = false;
});

/**
 * A full page load of an address on a new history entry (kept apart so tests can observe it).
 * Only the first call starts one; later calls, such as a 401 answered after logging out, do nothing.
 */
export function loadPage(address: string): void {
  if (leaving) return;
  leaving = true;
  window.location.assign(address);
}
