import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bridge, resetFakeBridge } from '../../desktop/testing/fakeBridge';
import { blockedText, NotificationsCard } from './NotificationsCard';
import { showMessageNotification } from './desktopNotifications';
import { DESKTOP_SWITCH_KEY, desktopSwitch } from './desktopSwitch';
import { soundSetting } from './soundSetting';

vi.mock('../../desktop/bridge', () => import('../../desktop/testing/fakeBridge'));
vi.mock('./soundPlayer', () => ({ playMessageSound: vi.fn(async () => undefined) }));

const shown: Array<{ title: string; body?: string }> = [];

/** The page's Notification as the shell serves it, with the system's answer to a request. */
function serveNotifications(permission: NotificationPermission, answer: NotificationPermission) {
  class ShellNotification {
    static permission = permission;
    static requestPermission = vi.fn(async () => {
      ShellNotification.permission = answer;
      return answer;
    });
    constructor(title: string, options?: NotificationOptions) {
      shown.push({ title, body: options?.body });
    }
  }
  vi.stubGlobal('Notification', ShellNotification);
  return ShellNotification;
}

beforeEach(() => {
  resetFakeBridge();
  shown.length = 0;
  desktopSwitch.set(true);
  soundSetting.set({ soundId: 'chime', volume: 0.6 }, 'account');
});

describe('the Notifications card', () => {
  it('shows the blocked text when the system keeps notifications away', async () => {
    const api = serveNotifications('default', 'denied');
    render(<NotificationsCard />);
    expect(
      await screen.findByText(
        'Notifications are turned off for Orvane Chat in your computer’s settings. Turn them on in your system’s notification settings.',
      ),
    ).toBeInTheDocument();
    expect(bridge.notificationPermissionGranted).toHaveBeenCalled();
    expect(api.requestPermission).toHaveBeenCalled();
  });

  it('sends a test when the shell says notifications may be shown', async () => {
    serveNotifications('default', 'default');
    bridge.notificationPermissionGranted.mockResolvedValue(true);
    render(<NotificationsCard />);
    await userEvent.click(screen.getByRole('button', { name: 'Send a test' }));
    await waitFor(() =>
      expect(shown).toEqual([
        {
          title: 'Orvane Chat',
          body: 'Notifications are working. New messages will show up like this.',
        },
      ]),
    );
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('turns desktop notifications off and on, asking again when turned on', async () => {
    const api = serveNotifications('denied', 'denied');
    render(<NotificationsCard />);
    const toggle = screen.getByRole('switch', { name: 'Show desktop notifications' });
    expect(toggle).toHaveAttribute('aria-checked', 'true');
    await userEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-checked', 'false');
    expect(localStorage.getItem(DESKTOP_SWITCH_KEY)).toBe('off');
    expect(screen.queryByRole('button', { name: 'Send a test' })).toBeNull();

    api.requestPermission.mockClear();
    await userEvent.click(toggle);
    expect(localStorage.getItem(DESKTOP_SWITCH_KEY)).toBe('on');
    await waitFor(() => expect(api.requestPermission).toHaveBeenCalled());
  });

  it('makes a chosen sound the setting and holds the volume still for silence', async () => {
    serveNotifications('granted', 'granted');
    render(<NotificationsCard />);
    const group = screen.getByRole('radiogroup', { name: 'Message sound' });
    expect(group.querySelectorAll('[role=radio]')).toHaveLength(7);
    await userEvent.click(screen.getByRole('radio', { name: 'Bloom' }));
    expect(screen.getByRole('radio', { name: 'Bloom' })).toHaveAttribute('aria-checked', 'true');
    expect(soundSetting.get()).toEqual({ soundId: 'bloom', volume: 0.6 });
    expect(screen.getByText('60%')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('radio', { name: 'None' }));
    expect(screen.getByRole('slider', { name: 'Sound volume' })).toBeDisabled();
  });
});

it.each([
  [
    'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)',
    'Notifications are turned off for Orvane Chat in your computer’s settings. Turn them on in System Settings → Notifications → Orvane Chat.',
  ],
  [
    'Mozilla/5.0 (X11; Linux x86_64)',
    'Notifications are turned off for Orvane Chat in your computer’s settings. Turn them on in your system’s notification settings.',
  ],
])('the blocked text for %s', (userAgent, text) => {
  expect(blockedText(userAgent)).toBe(text);
});

describe('showMessageNotification', () => {
  const request = {
    sender: 'Grace',
    groupName: 'Design',
    body: 'hi',
    attachmentCount: 0,
    allImages: false,
  };

  it('titles the notification with the group and shows nothing while the switch is off', async () => {
    serveNotifications('granted', 'granted');
    await showMessageNotification(request);
    desktopSwitch.set(false);
    await showMessageNotification(request);
    expect(shown).toEqual([{ title: 'Grace · Design', body: 'hi' }]);
  });

  it('raises the notification in the caller’s own turn once permission is granted', async () => {
    serveNotifications('granted', 'granted');
    const pending = showMessageNotification(request);
    // Anything the same live event queued, such as the page's re-render, comes after it.
    expect(shown).toHaveLength(1);
    await pending;
  });

  it('shows nothing while permission is not granted, and never asks', async () => {
    const api = serveNotifications('default', 'granted');
    await showMessageNotification(request);
    expect(shown).toEqual([]);
    expect(api.requestPermission).not.toHaveBeenCalled();
  });
});
