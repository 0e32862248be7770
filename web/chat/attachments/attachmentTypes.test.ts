import { describe, expect, it } from 'vitest';
import { attachmentLimits, validateAttachment } from './attachmentLimits';
import { extensionOf, resolveAttachmentType, withType } from './attachmentTypes';

const PPTX = 'application/vnd.openxmlformats-officedocument.presentationml.presentation';
const EXE = 'application/vnd.microsoft.portable-executable';

describe('extensionOf', () => {
  it.each([
    ['report.PDF', 'pdf'],
    ['  archive.tar.gz ', 'gz'],
    ['.pdf', undefined],
    ['README', undefined],
    ['name.', ''],
  ])('%j → %j', (name, extension) => {
    expect(extensionOf(name)).toBe(extension);
  });
});

describe('resolveAttachmentType', () => {
  it.each([
    ['allowed reported type', 'a.pdf', 'application/pdf', false, 'application/pdf'],
    ['reported type wins over the name', 'slides.bin', PPTX, false, PPTX],
    [
      'markdown with no useful type',
      'notes.md',
      'application/octet-stream',
      false,
      'text/markdown',
    ],
    ['markdown alias', 'notes.md', 'text/x-markdown', false, 'text/markdown'],
    ['markdown long extension', 'notes.markdown', '', false, 'text/markdown'],
    ['upper-case extension', 'PHOTO.JPEG', '', false, 'image/jpeg'],
    ['binary/octet-stream', 'data.csv', 'binary/octet-stream', false, 'text/csv'],
    [
      'x-zip-compressed names a docx',
      'a.docx',
      'application/x-zip-compressed',
      false,
      'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
    ],
    ['README with no type', 'README', '', false, 'text/plain'],
    ['special names ignore case and spaces', '  License ', '', false, 'text/plain'],
    ['CHANGELOG', 'CHANGELOG', '', false, 'text/plain'],
    ['contributing', 'contributing', '', false, 'text/plain'],
    ['README.rst is refused', 'README.rst', '', false, undefined],
    ['zip is refused', 'archive.zip', 'application/zip', false, undefined],
    ['image type outside the table', 'photo.heic', 'image/heic', false, undefined],
    ['a name that is only an extension, uninformative type', '.pdf', '', false, undefined],
    [
      'a name that is only an extension, allowed type',
      '.pdf',
      'application/pdf',
      false,
      'application/pdf',
    ],
    ['installer refused to a user', 'setup.exe', EXE, false, undefined],
    ['installer for a super admin, whatever is reported', 'setup.exe', 'text/plain', true, EXE],
    ['every installer extension', 'app.DMG', '', true, 'application/x-apple-diskimage'],
    ['apk', 'app.apk', '', true, 'application/vnd.android.package-archive'],
    ['deb', 'pkg.deb', '', true, 'application/vnd.debian.binary-package'],
    ['rpm', 'pkg.rpm', '', true, 'application/x-rpm'],
    ['a known type under an unknown name is kept', 'scan', 'image/png', false, 'image/png'],
    ['an unknown reported type is refused', 'page.html', 'text/html', false, undefined],
    ['an inherited property is no extension', 'x.constructor', '', false, undefined],
  ])('%s', (_case, name, type, installers, expected) => {
    expect(resolveAttachmentType({ name, type }, installers)).toBe(expected);
  });
});

describe('validateAttachment', () => {
  const user = attachmentLimits('MEMBER');
  const admin = attachmentLimits('SUPER_ADMIN');
  const file = (name: string, type: string, size: number) => ({ name, type, size });

  it.each([
    ['exactly the limit passes', file('a.pdf', 'application/pdf', 26_214_400), user, undefined],
    [
      'one byte over names both sizes',
      file('big.pdf', 'application/pdf', 26_214_401),
      user,
      '"big.pdf" is 25.0 MB — attachments are limited to 25.0 MB.',
    ],
    [
      'size is checked before the type',
      file('huge.zip', 'application/zip', 30_000_000),
      user,
      '"huge.zip" is 28.6 MB — attachments are limited to 25.0 MB.',
    ],
    [
      'a refused type names what is allowed',
      file('a.zip', 'application/zip', 10),
      user,
      '"a.zip" isn\'t a supported file type. Allowed: PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images.',
    ],
    [
      'a super admin is told about installers',
      file('a.zip', 'application/zip', 10),
      admin,
      '"a.zip" isn\'t a supported file type. Allowed: PDF, Word, PowerPoint, Excel, CSV, JSON, TXT, Markdown, README or images, or installers (DMG, EXE, APK, DEB, RPM).',
    ],
    ['a super admin may send 150 MB', file('a.exe', '', 157_286_400), admin, undefined],
  ])('%s', (_case, candidate, limits, expected) => {
    expect(validateAttachment(candidate, limits)).toBe(expected);
  });
});

describe('withType', () => {
  it('copies the file with the new type, the same name and modification time', () => {
    const original = new File(['# hi'], 'notes.md', {
      type: 'application/octet-stream',
      lastModified: 1_700_000_000_000,
    });
    const typed = withType(original, 'text/markdown');
    expect(typed).not.toBe(original);
    expect([typed.name, typed.type, typed.lastModified]).toEqual([
      'notes.md',
      'text/markdown',
      1_700_000_000_000,
    ]);
    expect(typed.size).toBe(original.size);
    expect(withType(typed, 'text/markdown')).toBe(typed);
  });
});
