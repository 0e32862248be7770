import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { TrayMenu } from '../bridge';
import { TrayMenuButton } from './TrayMenuButton';

function memoryStorage(): Pick<Storage, 'getItem' | 'setItem'> {
  const items = new Map<string, string>();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => void items.set(key, value),
  };
}

function renderButton(menu: TrayMenu | null, storage = memoryStorage()) {
  const choose = vi.fn((): Promise<void> => Promise.resolve());
  const readMenu = vi.fn(() => Promise.resolve(menu));
  const view = render(<TrayMenuButton readMenu={readMenu} choose={choose} storage={storage} />);
  return { choose, readMenu, view };
}

const noTray: TrayMenu = { trayShown: false, bubble: true, autostart: false };

describe('TrayMenuButton', () => {
  it('offers nothing while a tray shows the icon, or outside the desktop', async () => {
    for (const menu of [{ ...noTray, trayShown: true }, null]) {
      const { readMenu, view } = renderButton(menu);
      await waitFor(() => expect(readMenu).toHaveBeenCalled());
      await Promise.resolve();
      expect(screen.queryByRole('button', { name: 'Menu' })).toBeNull();
      view.unmount();
    }
  });

  it("offers the tray menu's entries with their marks and acts on them", async () => {
    const { choose } = renderButton(noTray);
    fireEvent.click(await screen.findByRole('button', { name: 'Menu' }));
    expect(screen.getByRole('menuitemcheckbox', { name: 'Show Chat Bubble' })).toHaveAttribute(
      'aria-checked',
      'true',
    );
    fireEvent.click(screen.getByRole('menuitemcheckbox', { name: 'Launch at Login' }));
    expect(choose).toHaveBeenCalledWith('autostart', true);
    expect(screen.queryByRole('menu')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Menu' }));
    await waitFor(() =>
      expect(screen.getByRole('menuitemcheckbox', { name: 'Launch at Login' })).toHaveAttribute(
        'aria-checked',
        'true',
      ),
    );
    fireEvent.click(screen.getByRole('menuitemcheckbox', { name: 'Show Chat Bubble' }));
    expect(choose).toHaveBeenLastCalledWith('bubble', false);
    fireEvent.click(screen.getByRole('button', { name: 'Menu' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Quit Orvane Chat' }));
    expect(choose).toHaveBeenLastCalledWith('quit', false);
  });

  it('says that the tray icon is not available until the notice is dismissed once', async () => {
    const storage = memoryStorage();
    renderButton(noTray, storage).view.unmount();
    const first = renderButton(noTray, storage);
    expect(await screen.findByRole('status')).toHaveTextContent(
      'The tray icon is not available on this desktop',
    );
    fireEvent.click(screen.getByRole('button', { name: 'OK' }));
    expect(screen.queryByRole('status')).toBeNull();
    first.view.unmount();

    renderButton(noTray, storage);
    await screen.findByRole('button', { name: 'Menu' });
    expect(screen.queryByRole('status')).toBeNull();
  });
});
