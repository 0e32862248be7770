// The save of the picture the person last opened the context menu on, if it is one the page
// can save; the shell's "Save Image to Downloads" runs it.
let saveOffered: (() => void) | null = null;

/** Called from a picture's own contextmenu handler: how to save that picture. */
export function offerImageSave(save: () => void): void {
  saveOffered = save;
}

/**
 * Forgets the last offer at every context menu before the picture under it (if any) makes
 * its own, and answers the shell's `save-image` with the offer in force.
 */
export function listenForImageSaves(doc: Document): {
  onSaveImage: () => void;
  stop: () => void;
} {
  const forget = () => {
    saveOffered = null;
  };
  doc.addEventListener('contextmenu', forget, true);
  return {
    onSaveImage: () => saveOffered?.(),
    stop: () => doc.removeEventListener('contextmenu', forget, true),
  };
}
