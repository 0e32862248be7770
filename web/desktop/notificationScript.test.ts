import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';

// The page's Notification as the desktop shell serves it, run as the shell runs it.
const SOURCE = readFileSync(
  resolve(import.meta.dirname, '../../shell/core/channel/notification_script.js'),
  'utf8',
);

type Answers = Record<string, unknown>;
const invoke = vi.fn<(name: string, args?: object) => Promise<unknown>>();
// The handlers the script follows the shell's events with, by event name.
const listeners = new Map<string, (payload: unknown) => void>();
const listen = vi.fn(async (event: string, handler: (payload: unknown) => void) => {
  listeners.set(event, handler);
  return () => listeners.delete(event);
});

function install(answers: Answers) {
  invoke.mockImplementation(async (name) => {
    // The shell rejects with its failure text itself, not an Error.
    // eslint-disable-next-line @typescript-eslint/only-throw-error
    if (!(name in answers)) throw `Not allowed to call ${name}`;
    return answers[name];
  });
  Object.defineProperty(window, '__orvane', { value: { invoke, listen }, configurable: true });
  // eslint-disable-next-line @typescript-eslint/no-implied-eval
  (new Function(SOURCE) as () => void)();
  return window.Notification;
}

const settle = () => new Promise((done) => setTimeout(done, 0));

beforeEach(() => {
  invoke.mockReset();
  listeners.clear();
});

describe("the shell's Notification", () => {
  it.each([
    ['granted', 'granted'],
    ['denied', 'denied'],
    ['default', 'default'],
    ['something else', 'default'],
  ])('starts as default and then reads the platform answer %s', async (answer, permission) => {
    const api = install({ 'shell.notification_permission_state': answer });
    expect(api.permission).toBe('default');
    await settle();
    expect(api.permission).toBe(permission);
  });

  it('asks the platform and stores its answer, calling back the old way too', async () => {
    const api = install({
      'shell.notification_permission_state': 'default',
      'shell.request_notification_permission': 'denied',
    });
    const callback = vi.fn();
    await expect(api.requestPermission(callback)).resolves.toBe('denied');
    expect(callback).toHaveBeenCalledWith('denied');
    expect(api.permission).toBe('denied');
  });

  it('shows the title and body natively, then reports it shown and closed', async () => {
    const api = install({
      'shell.notification_permission_state': 'granted',
      'shell.notify': 7,
      'shell.close_notification': null,
    });
    const notification = new api('Grace · Design', { body: 'hello' });
    const shown = vi.fn();
    notification.onshow = shown;
    const closed = vi.fn();
    notification.addEventListener('close', closed);
    await settle();
    expect(invoke).toHaveBeenCalledWith('shell.notify', {
      title: 'Grace · Design',
      body: 'hello',
      icon: '',
      actions: [],
    });
    expect(shown).toHaveBeenCalledTimes(1);
    notification.close();
    notification.close();
    expect(invoke).toHaveBeenCalledWith('shell.close_notification', { id: 7 });
    expect(closed).toHaveBeenCalledTimes(1);
  });

  it('reports an error when the shell cannot show it', async () => {
    const api = install({ 'shell.notification_permission_state': 'denied' });
    const notification = new api('t');
    const failed = vi.fn();
    notification.onerror = failed;
    await settle();
    expect(failed).toHaveBeenCalledTimes(1);
    expect(() => new (api as unknown as new () => Notification)()).toThrow(TypeError);
  });

  it("tells a shown notification of the shell's click on it, and no other", async () => {
    let nextId = 7;
    const api = install({ 'shell.notification_permission_state': 'granted' });
    invoke.mockImplementation(async (name) => (name === 'shell.notify' ? nextId++ : null));
    const first = new api('first');
    const second = new api('second');
    const firstClicked = vi.fn();
    const secondClicked = vi.fn();
    first.onclick = firstClicked;
    second.addEventListener('click', secondClicked);
    await settle();
    const click = listeners.get('notification:click')!;
    click({ id: 8 });
    expect(firstClicked).not.toHaveBeenCalled();
    expect(secondClicked).toHaveBeenCalledTimes(1);
    // A closed one is gone: a late click on it reaches nobody.
    second.close();
    click({ id: 8 });
    click({ id: 99 });
    click(null);
    click({ id: 7 });
    expect(secondClicked).toHaveBeenCalledTimes(1);
    expect(firstClicked).toHaveBeenCalledTimes(1);
  });

  it('passes the icon and the actions on, and names the action and the reply of a click', async () => {
    const api = install({ 'shell.notification_permission_state': 'granted', 'shell.notify': 3 });
    const notification = new api('Grace', {
      body: 'lunch?',
      icon: 'data:image/png;base64,YWJj',
      actions: [
        { action: 'mark-read', title: 'Mark as read' },
        { action: 'reply', title: 'Reply', type: 'text' },
        { action: 7, type: 'menu' },
      ],
    } as NotificationOptions);
    const clicks: [string, string | null][] = [];
    notification.onclick = (event: Event & { action?: string; reply?: string | null }) =>
      clicks.push([event.action!, event.reply!]);
    await settle();
    expect(invoke).toHaveBeenCalledWith('shell.notify', {
      title: 'Grace',
      body: 'lunch?',
      icon: 'data:image/png;base64,YWJj',
      actions: [
        { action: 'mark-read', title: 'Mark as read', type: 'button' },
        { action: 'reply', title: 'Reply', type: 'text' },
        { action: '7', title: '', type: 'button' },
      ],
    });
    const click = listeners.get('notification:click')!;
    click({ id: 3, action: 'mark-read' });
    click({ id: 3, action: 'reply', reply: 'At one' });
    click({ id: 3 });
    expect(clicks).toEqual([
      ['mark-read', null],
      ['reply', 'At one'],
      ['', null],
    ]);
  });
});
