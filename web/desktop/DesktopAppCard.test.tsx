import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { TrayMenu } from './bridge';
import { DesktopAppCard } from './DesktopAppCard';

describe('DesktopAppCard', () => {
  it('is not shown outside the desktop', async () => {
    const readMenu = vi.fn(() => Promise.resolve(null));
    render(<DesktopAppCard readMenu={readMenu} choose={vi.fn()} />);
    await waitFor(() => expect(readMenu).toHaveBeenCalled());
    await Promise.resolve();
    expect(screen.queryByRole('region', { name: 'Desktop app' })).toBeNull();
  });

  it("shows the tray menu's switches as they are and flips them", async () => {
    const menu: TrayMenu = { trayShown: true, bubble: true, autostart: false };
    const choose = vi.fn((): Promise<void> => Promise.resolve());
    render(<DesktopAppCard readMenu={() => Promise.resolve(menu)} choose={choose} />);

    const bubble = await screen.findByRole('switch', { name: 'Show Chat Bubble' });
    const login = screen.getByRole('switch', { name: 'Launch at Login' });
    expect(bubble).toHaveAttribute('aria-checked', 'true');
    expect(login).toHaveAttribute('aria-checked', 'false');

    fireEvent.click(login);
    expect(choose).toHaveBeenCalledWith('autostart', true);
    await waitFor(() => expect(login).toHaveAttribute('aria-checked', 'true'));
    fireEvent.click(bubble);
    expect(choose).toHaveBeenLastCalledWith('bubble', false);
    await waitFor(() => expect(bubble).toHaveAttribute('aria-checked', 'false'));
  });

  it('keeps a switch as it was when the shell refuses the change', async () => {
    const menu: TrayMenu = { trayShown: false, bubble: true, autostart: false };
    const choose = vi.fn((): Promise<void> => Promise.reject(new Error('cannot write')));
    render(<DesktopAppCard readMenu={() => Promise.resolve(menu)} choose={choose} />);
    const login = await screen.findByRole('switch', { name: 'Launch at Login' });
    fireEvent.click(login);
    await waitFor(() => expect(choose).toHaveBeenCalled());
    await Promise.resolve();
    expect(login).toHaveAttribute('aria-checked', 'false');
  });
});
