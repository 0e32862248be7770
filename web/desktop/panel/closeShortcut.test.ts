import { describe, expect, it, vi } from 'vitest';
import { listenForCloseShortcut } from './closeShortcut';

describe('close shortcut', () => {
  it.each([
    [{ key: 'w', ctrlKey: true }, true],
    [{ key: 'W', ctrlKey: true, shiftKey: true }, true],
    [{ key: 'w', metaKey: true }, true],
    [{ key: 'w' }, false],
    [{ key: 'q', ctrlKey: true }, false],
  ])('%o closes the panel: %s', (init, closes) => {
    const close = vi.fn();
    const stop = listenForCloseShortcut(close);
    const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
    document.body.dispatchEvent(event);
    stop();
    expect(close).toHaveBeenCalledTimes(closes ? 1 : 0);
    expect(event.defaultPrevented).toBe(closes);
  });
});
