import { request } from '../../core/api/request';

// Notification popups show icons at 48 to 64 px; a little more stays sharp on HiDPI.
const ICON_SIDE = 96;

// One fetch per photo address while the page lives: a sender writes many messages.
const photos = new Map<string, Promise<string | undefined>>();

/**
 * The photo redrawn as a small PNG: the desktop may read no WebP, the service's photo format,
 * and a small picture crosses to the shell quickly.
 */
async function iconPicture(bytes: ArrayBuffer): Promise<string> {
  const photo = await createImageBitmap(new Blob([bytes]));
  const scale = Math.min(1, ICON_SIDE / Math.max(photo.width, photo.height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(photo.width * scale));
  canvas.height = Math.max(1, Math.round(photo.height * scale));
  canvas.getContext('2d')?.drawImage(photo, 0, 0, canvas.width, canvas.height);
  photo.close();
  return canvas.toDataURL('image/png');
}

async function fetchPhoto(url: string): Promise<string | undefined> {
  try {
    const reply = await request(url, { base: '', unauthorized: 'refuse' });
    return reply.ok ? await iconPicture(reply.bytes) : undefined;
  } catch {
    return undefined;
  }
}

/**
 * The sender's photo as a data URL for a notification's icon, fetched with the person's
 * session; nothing without a photo or when it cannot be had, and the notification shows the
 * program's icon. A photo that could not be had is asked for again next time.
 */
export function senderPhoto(url: string | null | undefined): Promise<string | undefined> {
  if (!url) return Promise.resolve(undefined);
  let photo = photos.get(url);
  if (photo === undefined) {
    photo = fetchPhoto(url).then((found) => {
      if (found === undefined) photos.delete(url);
      return found;
    });
    photos.set(url, photo);
  }
  return photo;
}
