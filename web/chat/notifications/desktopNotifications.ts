import { bridge, isDesktop } from '../../desktop/bridge';
import { requestConversation } from '../conversations/conversationRequests';
import { desktopSwitch } from './desktopSwitch';
import {
  notificationPreview,
  notificationTitle,
  type NotificationRequest,
} from './notificationPreview';

export type PermissionAnswer = 'granted' | 'denied';

// In the desktop the shell has replaced the page's Notification with its own.
function notificationInterface(): typeof Notification | undefined {
  return typeof Notification === 'undefined' ? undefined : Notification;
}

/** Whether notifications may be shown, without asking the person. */
async function permittedWithoutAsking(): Promise<boolean> {
  const api = notificationInterface();
  if (api === undefined) return false;
  if (api.permission === 'default') return bridge.notificationPermissionGranted();
  return api.permission === 'granted';
}

/** Granted when notifications may be shown or the system now allows them; denied otherwise. */
export async function ensureNotificationPermission(): Promise<PermissionAnswer> {
  if (!isDesktop) return 'denied';
  try {
    if (await permittedWithoutAsking()) return 'granted';
    const api = notificationInterface();
    if (api === undefined) return 'denied';
    return (await api.requestPermission()) === 'granted' ? 'granted' : 'denied';
  } catch {
    return 'denied';
  }
}

/** One desktop notification, in the desktop only and while the switch is on. */
export async function showMessageNotification(request: NotificationRequest): Promise<void> {
  if (!isDesktop || !desktopSwitch.isOn()) return;
  try {
    // With the answer already known it is raised in the live event's own turn: an await
    // would let the page's re-render run first.
    if (notificationInterface()?.permission !== 'granted' && !(await permittedWithoutAsking())) {
      return;
    }
    const shown = new Notification(notificationTitle(request), {
      body: notificationPreview(request),
    });
    const { channelId } = request;
    // The shell shows the panel on a click; the page opens the message's conversation in it.
    if (channelId !== undefined) shown.onclick = () => requestConversation(channelId);
  } catch {
    // A notification that cannot be shown must never stand in the way of the message.
  }
}

export function setDesktopNotifications(on: boolean): void {
  desktopSwitch.set(on);
  if (on) void ensureNotificationPermission();
}
