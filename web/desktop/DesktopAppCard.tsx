import { useEffect, useState } from 'react';
import { bridge, type TrayEntryId, type TrayMenu } from './bridge';
import './desktopAppCard.css';

export interface DesktopAppCardProps {
  /** The tray menu's state; null outside the desktop. */
  readMenu?: () => Promise<TrayMenu | null>;
  choose?: (id: TrayEntryId, checked: boolean) => Promise<void>;
}

const SWITCHES: { id: 'bubble' | 'autostart'; label: string }[] = [
  { id: 'bubble', label: 'Show Chat Bubble' },
  { id: 'autostart', label: 'Launch at Login' },
];

/** The Settings page's Desktop App card: the tray menu's switches, whether a tray shows or not. */
export function DesktopAppCard({
  readMenu = bridge.trayMenu,
  choose = bridge.chooseTrayEntry,
}: DesktopAppCardProps) {
  const [menu, setMenu] = useState<TrayMenu | null>(null);

  useEffect(() => {
    let mounted = true;
    void readMenu().then(
      (read) => {
        if (mounted) setMenu(read);
      },
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, [readMenu]);

  if (!menu) return null;

  const flip = (id: 'bubble' | 'autostart') => {
    const checked = !menu[id];
    void choose(id, checked).then(
      () => setMenu((current) => current && { ...current, [id]: checked }),
      () => undefined,
    );
  };

  return (
    <section className="settings-card desktop-app-card" aria-label="Desktop app">
      <h2>Desktop App</h2>
      {SWITCHES.map(({ id, label }) => (
        <div className="desktop-app-switch-row" key={id}>
          <span className="desktop-app-switch-label">{label}</span>
          <button
            type="button"
            role="switch"
            className="desktop-app-switch"
            aria-checked={menu[id]}
            aria-label={label}
            onClick={() => flip(id)}
          >
            <span className="desktop-app-switch-knob" />
          </button>
        </div>
      ))}
    </section>
  );
}
