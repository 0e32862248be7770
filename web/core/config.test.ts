import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ShellInterface } from '../desktop/bridge';

async function apiBaseWith(shell: Partial<ShellInterface> | undefined): Promise<string> {
  vi.resetModules();
  if (shell) window.__orvane = shell as ShellInterface;
  else delete window.__orvane;
  return (await import('./config')).API_BASE;
}

afterEach(() => {
  delete window.__orvane;
});

describe('the service address', () => {
  it('is the one the desktop shell is set to', async () => {
    expect(await apiBaseWith({ serviceUrl: 'https://chat.example.com:8443' })).toBe(
      'https://chat.example.com:8443',
    );
  });

  it('is the build setting outside the shell or when the shell names none', async () => {
    const built = await apiBaseWith(undefined);
    expect(built).toBe(import.meta.env.VITE_API_BASE ?? 'http://localhost:3001');
    expect(await apiBaseWith({})).toBe(built);
  });
});
