const BROWSER_SCHEMES = new Set(['http:', 'https:']);

/** The address a click should open in the user's browser, or null to let the page follow it. */
export function externalLinkTarget(target: EventTarget | null, pageOrigin: string): string | null {
  if (!(target instanceof Element)) return null;
  const link = target.closest('a[href]');
  if (!(link instanceof HTMLAnchorElement)) return null;
  let address: URL;
  try {
    address = new URL(link.href);
  } catch {
    return null;
  }
  if (!BROWSER_SCHEMES.has(address.protocol) || address.origin === pageOrigin) return null;
  return address.href;
}

/** Sends clicks on links to other sites to the user's browser instead of the panel. */
export function listenForExternalLinks(openExternal: (url: string) => void): () => void {
  const onClick = (event: MouseEvent) => {
    if (event.defaultPrevented) return;
    const url = externalLinkTarget(event.target, window.location.origin);
    if (url === null) return;
    event.preventDefault();
    openExternal(url);
  };
  document.addEventListener('click', onClick);
  return () => document.removeEventListener('click', onClick);
}
