import { useEffect, useState } from 'react';
import type { TrayEntryId, TrayMenu } from '../bridge';
import './trayMenuButton.css';

export interface TrayMenuButtonProps {
  /** The tray menu's state; null outside the desktop. */
  readMenu: () => Promise<TrayMenu | null>;
  choose: (id: TrayEntryId, checked: boolean) => Promise<void>;
  /** Where the notice is remembered as read once its reader dismissed it. */
  storage?: Pick<Storage, 'getItem' | 'setItem'>;
}

const NOTICE_KEY = 'orvane.trayNoticeShown';

const CHECKBOX_ENTRIES = [
  { id: 'bubble', label: 'Show Chat Bubble' },
  { id: 'autostart', label: 'Launch at Login' },
] as const;

/**
 * The tray menu's entries behind a button in the title bar, for desktops that show no tray
 * icon; says that the icon is not available until the notice is dismissed once. Renders
 * nothing while a tray shows it.
 */
export function TrayMenuButton({ readMenu, choose, storage = localStorage }: TrayMenuButtonProps) {
  const [menu, setMenu] = useState<TrayMenu | null>(null);
  const [open, setOpen] = useState(false);
  const [notice, setNotice] = useState(false);

  useEffect(() => {
    let mounted = true;
    void readMenu().then(
      (read) => {
        if (!mounted || !read || read.trayShown) return;
        setMenu(read);
        setNotice(storage.getItem(NOTICE_KEY) === null);
      },
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, [readMenu, storage]);

  if (!menu) return null;

  const pick = (id: TrayEntryId, checked: boolean) => {
    setOpen(false);
    void choose(id, checked).then(
      () => {
        if (id !== 'quit') setMenu({ ...menu, [id]: checked });
      },
      () => undefined,
    );
  };

  return (
    // Pressing here never starts a drag of the panel by its title bar.
    <div className="tray-menu" onPointerDown={(event) => event.stopPropagation()}>
      <button
        type="button"
        className="tray-menu-button"
        aria-label="Menu"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <svg viewBox="0 0 12 4" width="12" height="4" aria-hidden>
          <circle cx="2" cy="2" r="1.2" />
          <circle cx="6" cy="2" r="1.2" />
          <circle cx="10" cy="2" r="1.2" />
        </svg>
      </button>
      {open && (
        <div className="tray-menu-list" role="menu">
          {CHECKBOX_ENTRIES.map(({ id, label }) => (
            <button
              key={id}
              type="button"
              role="menuitemcheckbox"
              aria-checked={menu[id]}
              onClick={() => pick(id, !menu[id])}
            >
              {label}
            </button>
          ))}
          <button type="button" role="menuitem" onClick={() => pick('quit', false)}>
            Quit Orvane Chat
          </button>
        </div>
      )}
      {notice && (
        <p className="tray-menu-notice" role="status">
          The tray icon is not available on this desktop; its menu is here.
          <button
            type="button"
            onClick={() => {
              storage.setItem(NOTICE_KEY, 'yes');
              setNotice(false);
            }}
          >
            OK
          </button>
        </p>
      )}
    </div>
  );
}
