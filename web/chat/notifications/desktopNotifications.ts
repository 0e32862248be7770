import { bridge, isDesktop } from '../../desktop/bridge';
import { reportFailure } from '../../core/reportFailure';
import { chatApi } from '../chatApi';
import { requestConversation } from '../conversations/conversationRequests';
import { markRead } from '../channels/channels';
import { desktopSwitch } from './desktopSwitch';
import {
  notificationPreview,
  notificationTitle,
  type NotificationRequest,
} from './notificationPreview';
import { senderPhoto } from './senderPhoto';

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

const MARK_READ = 'mark-read';
const REPLY = 'reply';

// Offered where the desktop has them; the shell leaves out what it cannot show.
const MESSAGE_ACTIONS = [
  { action: MARK_READ, title: 'Mark as read' },
  { action: REPLY, title: 'Reply', type: 'text' },
];

/** What a click on the notification, or one of its actions, does for its conversation. */
export function actOnNotification(channelId: string, action: string, reply: string | null): void {
  if (action === MARK_READ) {
    void markRead(channelId);
  } else if (action === REPLY) {
    if (reply === null || reply.trim() === '') return;
    chatApi.messages.send(channelId, { body: reply }).catch(reportFailure('Sending the reply'));
  } else {
    // The shell shows the panel; the page opens the message's conversation in it.
    requestConversation(channelId);
  }
}

interface NotificationClick extends Event {
  action?: string;
  reply?: string | null;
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
    const { channelId } = request;
    const icon = request.senderPhoto ? await senderPhoto(request.senderPhoto) : undefined;
    const shown = new Notification(notificationTitle(request), {
      body: notificationPreview(request),
      ...(icon !== undefined ? { icon } : {}),
      ...(channelId !== undefined ? { actions: MESSAGE_ACTIONS } : {}),
    });
    if (channelId === undefined) return;
    shown.onclick = (event: NotificationClick) =>
      actOnNotification(channelId, event.action ?? '', event.reply ?? null);
  } catch {
    // A notification that cannot be shown must never stand in the way of the message.
  }
}

export function setDesktopNotifications(on: boolean): void {
  desktopSwitch.set(on);
  if (on) void ensureNotificationPermission();
}
