export const PHOTO_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'] as const;
export const LARGEST_PHOTO_BYTES = 5 * 1024 * 1024;

/** Why the file cannot be a photo, or null when it can; the type is checked first. */
export function photoProblem(file: { type: string; size: number }): string | null {
  if (!(PHOTO_TYPES as readonly string[]).includes(file.type)) {
    return 'Use a PNG, JPEG, WebP or GIF image.';
  }
  if (file.size > LARGEST_PHOTO_BYTES) return 'Photos can be up to 5 MB.';
  return null;
}
