import { request } from '../../core/api/request';

// One fetch per photo address while the page lives: a sender writes many messages.
const photos = new Map<string, Promise<string | undefined>>();

function dataUrl(bytes: ArrayBuffer): string {
  const view = new Uint8Array(bytes);
  let binary = '';
  // In slices: spreading a whole photo into one call overflows the argument list.
  for (let start = 0; start < view.length; start += 0x8000) {
    binary += String.fromCharCode(...view.subarray(start, start + 0x8000));
  }
  // The desktop reads the picture's kind from its bytes.
  return `data:application/octet-stream;base64,${btoa(binary)}`;
}

async function fetchPhoto(url: string): Promise<string | undefined> {
  try {
    const reply = await request(url, { base: '', unauthorized: 'refuse' });
    return reply.ok && reply.bytes.byteLength > 0 ? dataUrl(reply.bytes) : undefined;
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
