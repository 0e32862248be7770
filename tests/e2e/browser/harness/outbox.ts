import { existsSync, readFileSync } from 'node:fs';

interface Mail {
  to: string;
  code: string;
}

function mails(outbox: string): Mail[] {
  if (!existsSync(outbox)) return [];
  return readFileSync(outbox, 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '')
    .map((line) => JSON.parse(line) as Mail);
}

export function mailCount(outbox: string): number {
  return mails(outbox).length;
}

/** The code of the first sign-in mail to `email` written after the first `skip` mails. */
export async function waitForCode(outbox: string, email: string, skip = 0): Promise<string> {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const mail = mails(outbox)
      .slice(skip)
      .find((entry) => entry.to === email && entry.code !== '');
    if (mail) return mail.code;
    await new Promise((wait) => setTimeout(wait, 100));
  }
  throw new Error(`no sign-in code for ${email} in ${outbox}`);
}
