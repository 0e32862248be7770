// The shell's interface for the page, installed at document start in the top frame only.
// The channel key stays inside this closure: an iframe cannot read it, so the shell can
// tell the top frame's calls from anyone else's.
(() => {
  'use strict';
  const KEY = '__CHANNEL_KEY__';
  const ENDPOINT = 'ipc://localhost/';
  // The chat service's address in force, set at run time or built in.
  const SERVICE_URL = '__SERVICE_URL__';
  // The calls posted to the shell's script message handler instead of the scheme: one
  // hand-off to the shell rather than a request and its response.
  const MESSAGE_HANDLER = '__MESSAGE_HANDLER__';
  const MESSAGE_CALLS = new Set(['__MESSAGE_CALLS__']);
  // Captured before any page script runs, so a page cannot wrap them and read the key.
  const send = window.fetch.bind(window);
  const stringify = JSON.stringify;
  const handler = window.webkit?.messageHandlers?.[MESSAGE_HANDLER];
  const postMessage = handler ? handler.postMessage.bind(handler) : null;
  const listeners = new Map();
  let nextListenerId = 1;

  async function call(name, body, headers) {
    const response = await send(ENDPOINT + name, {
      method: 'POST',
      headers: { ...headers, 'x-orvane-key': KEY },
      body,
    });
    const text = await response.text();
    if (!response.ok) {
      // The shell's failure text is the rejection, exactly as the shell worded it.
      throw text;
    }
    return text === '' ? null : JSON.parse(text);
  }

  // A Blob or File body crashes WebKitGTK's UI process; only plain bytes may travel.
  async function toBytes(body) {
    if (body instanceof Blob) {
      return body.arrayBuffer();
    }
    if (body instanceof ArrayBuffer || ArrayBuffer.isView(body)) {
      return body;
    }
    throw new TypeError('invokeRaw takes an ArrayBuffer, a typed array or a Blob');
  }

  async function post(command, args) {
    let text;
    try {
      text = await postMessage(stringify({ key: KEY, command, args: args ?? {} }));
    } catch (error) {
      // The shell's failure text is the rejection, as on the scheme.
      throw error instanceof Error ? error.message : error;
    }
    return JSON.parse(text);
  }

  function invoke(command, args) {
    if (postMessage && MESSAGE_CALLS.has(command)) {
      return post(command, args);
    }
    return call(command, stringify(args ?? {}), { 'content-type': 'application/json' });
  }

  async function invokeRaw(command, bytes, headers) {
    const body = await toBytes(bytes);
    return call(command, body, { ...headers, 'content-type': 'application/octet-stream' });
  }

  async function listen(event, handler) {
    await invoke('shell.listen', { event });
    const id = nextListenerId++;
    if (!listeners.has(event)) {
      listeners.set(event, new Map());
    }
    listeners.get(event).set(id, handler);
    return () => {
      const handlers = listeners.get(event);
      if (handlers && handlers.delete(id)) {
        if (handlers.size === 0) {
          listeners.delete(event);
        }
        invoke('shell.unlisten', { event }).catch(reportError);
      }
    };
  }

  // Called by the shell with each event addressed to this window.
  function deliver(event, payload) {
    const handlers = listeners.get(event);
    if (!handlers) {
      return;
    }
    for (const handler of [...handlers.values()]) {
      try {
        handler(payload);
      } catch (error) {
        reportError(error);
      }
    }
  }

  Object.defineProperty(window, '__orvane', {
    value: Object.freeze({ invoke, invokeRaw, listen, deliver, serviceUrl: SERVICE_URL }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
