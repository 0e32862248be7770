// The page's Notification, served by the shell's desktop notifications. Installed after the
// shell's interface, in the top frame only.
(() => {
  'use strict';
  const shell = window.__orvane;
  const STATES = new Set(['granted', 'denied', 'default']);
  let permission = 'default';

  function store(state) {
    permission = STATES.has(state) ? state : 'default';
    return permission;
  }

  shell.invoke('shell.notification_permission_state').then(store, () => {});

  // How to tell each shown notification of a click, by the shell's id, until it is closed.
  // The click names the action taken (empty for the notification itself) and a reply's text,
  // as a service worker's notificationclick event does.
  const shown = new Map();
  shell
    .listen('notification:click', (payload) => {
      const click = shown.get(payload?.id);
      if (click) {
        click(typeof payload.action === 'string' ? payload.action : '', payload.reply ?? null);
      }
    })
    .catch(() => {});

  function actionList(actions) {
    if (!Array.isArray(actions)) {
      return [];
    }
    return actions.map((item) => ({
      action: String(item?.action ?? ''),
      title: String(item?.title ?? ''),
      type: item?.type === 'text' ? 'text' : 'button',
    }));
  }

  class Notification extends EventTarget {
    #id = null;
    #closed = false;

    constructor(title, options = {}) {
      super();
      if (arguments.length === 0) {
        throw new TypeError("Failed to construct 'Notification': 1 argument required.");
      }
      this.title = String(title);
      this.body = options.body === undefined ? '' : String(options.body);
      this.icon = options.icon === undefined ? '' : String(options.icon);
      this.tag = options.tag === undefined ? '' : String(options.tag);
      this.data = options.data ?? null;
      this.actions = Object.freeze(actionList(options.actions));
      this.onclick = null;
      this.onshow = null;
      this.onerror = null;
      this.onclose = null;
      const request = {
        title: this.title,
        body: this.body,
        icon: this.icon,
        actions: this.actions,
      };
      shell.invoke('shell.notify', request).then(
        (id) => {
          this.#id = id;
          shown.set(id, (action, reply) => this.#fire('click', { action, reply }));
          if (this.#closed) {
            this.#closeShown();
          } else {
            this.#fire('show');
          }
        },
        () => this.#fire('error'),
      );
    }

    static get permission() {
      return permission;
    }

    static async requestPermission(callback) {
      let state;
      try {
        state = store(await shell.invoke('shell.request_notification_permission'));
      } catch {
        state = 'denied';
      }
      if (typeof callback === 'function') {
        callback(state);
      }
      return state;
    }

    close() {
      if (this.#closed) {
        return;
      }
      this.#closed = true;
      if (this.#id !== null) {
        this.#closeShown();
      }
    }

    #closeShown() {
      shown.delete(this.#id);
      shell.invoke('shell.close_notification', { id: this.#id }).catch(() => {});
      this.#fire('close');
    }

    #fire(type, details = {}) {
      const event = Object.assign(new Event(type), details);
      const handler = this[`on${type}`];
      if (typeof handler === 'function') {
        handler.call(this, event);
      }
      this.dispatchEvent(event);
    }
  }

  Object.defineProperty(window, 'Notification', {
    value: Notification,
    writable: true,
    configurable: true,
    enumerable: false,
  });
})();
