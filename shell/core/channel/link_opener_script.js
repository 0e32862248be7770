// Opens web, mail and phone links with the system's handlers instead of in the page: links
// meant for a new window, and links clicked with Control or Shift. Installed after the
// shell's interface, in the top frame only.
(() => {
  'use strict';
  const shell = window.__orvane;
  const SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

  function addressToOpen(event) {
    // The Command and Option keys of other systems are Meta and Alt here.
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) {
      return null;
    }
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!(link instanceof HTMLAnchorElement)) {
      return null;
    }
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) {
      return null;
    }
    let address;
    try {
      address = new URL(link.href);
    } catch {
      return null;
    }
    return SCHEMES.has(address.protocol) ? address.href : null;
  }

  // On the window, after the page's own handlers: a click they handled is left alone.
  window.addEventListener('click', (event) => {
    const url = addressToOpen(event);
    if (url === null) {
      return;
    }
    event.preventDefault();
    // A refused address (the opener takes web addresses only) leaves the click at that.
    shell.invoke('shell.open_url', { url }).catch(() => {});
  });
})();
