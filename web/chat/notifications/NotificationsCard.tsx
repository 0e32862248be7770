import { BellRing } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import {
  ensureNotificationPermission,
  setDesktopNotifications,
  showMessageNotification,
} from './desktopNotifications';
import { useDesktopNotificationsOn } from './desktopSwitch';
import { SoundSettings } from './SoundSettings';
import './notificationsCard.css';

const BLOCKED = 'Notifications are turned off for Orvane Chat in your computer’s settings.';

export function blockedText(userAgent: string): string {
  return userAgent.includes('Mac')
    ? `${BLOCKED} Turn them on in System Settings → Notifications → Orvane Chat.`
    : `${BLOCKED} Turn them on in your system’s notification settings.`;
}

/** Whether the system keeps notifications away, asked while the switch is on. */
function useBlocked(on: boolean): boolean {
  const [blocked, setBlocked] = useState(false);
  useEffect(() => {
    if (!on) return;
    let current = true;
    void ensureNotificationPermission().then((answer) => {
      if (current) setBlocked(answer === 'denied');
    });
    return () => {
      current = false;
    };
  }, [on]);
  return blocked;
}

/** The Settings page's Notifications card: the desktop switch, its test and the sound. */
export function NotificationsCard() {
  const on = useDesktopNotificationsOn();
  const blocked = useBlocked(on);

  const sendTest = async () => {
    if ((await ensureNotificationPermission()) !== 'granted') return;
    await showMessageNotification({
      sender: 'Orvane Chat',
      body: 'Notifications are working. New messages will show up like this.',
      attachmentCount: 0,
      allImages: false,
    });
  };

  return (
    <section className="settings-card">
      <h2>Notifications</h2>
      <p className="settings-line">
        New messages show as a badge on the chat bubble and as a system notification, while Orvane
        Chat is running (it starts when you log in).
      </p>
      <DesktopSwitch on={on} />
      {on && blocked && (
        <p className="notify-blocked" role="status">
          {blockedText(navigator.userAgent)}
        </p>
      )}
      {on && (
        <button type="button" className="btn btn-secondary" onClick={() => void sendTest()}>
          <BellRing size={16} aria-hidden />
          Send a test
        </button>
      )}
      <SoundSettings />
    </section>
  );
}

function DesktopSwitch({ on }: { on: boolean }) {
  const hintId = useId();
  return (
    <div className="notify-switch-row">
      <div>
        <span className="notify-switch-label">Show desktop notifications</span>
        <p className="notify-hint" id={hintId}>
          A pop-up with the sender and message when you’re not looking at that chat.
        </p>
      </div>
      <button
        type="button"
        role="switch"
        className="notify-switch"
        aria-checked={on}
        aria-label="Show desktop notifications"
        aria-describedby={hintId}
        onClick={() => setDesktopNotifications(!on)}
      >
        <span className="notify-switch-knob" />
      </button>
    </div>
  );
}
