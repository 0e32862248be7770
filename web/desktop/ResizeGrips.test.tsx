import { fireEvent, render } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { ResizeGrips } from './ResizeGrips';
import type { ResizePanel } from './resizePump';
import { installPointerEvents } from './testing/pointerEvents';

beforeAll(installPointerEvents);

describe('ResizeGrips', () => {
  it('grows the window from the nw grip and ends with one done call carrying the final size', async () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-nw')!;
    const start = { width: window.innerWidth, height: window.innerHeight };

    fireEvent.pointerDown(grip, { button: 0, buttons: 1, screenX: 300, screenY: 200 });
    for (let step = 1; step <= 10; step += 1) {
      fireEvent.pointerMove(grip, { buttons: 1, screenX: 300 - step * 3, screenY: 200 - step * 2 });
    }
    fireEvent.pointerUp(grip, { button: 0, buttons: 0 });
    fireEvent(grip, new Event('lostpointercapture'));
    await vi.waitFor(() => expect(resizePanel.mock.calls.at(-1)?.[4]).toBe(true), {
      timeout: 5000,
    });

    const final = [start.width + 30, start.height + 20, true, true, true];
    expect(resizePanel.mock.calls.filter((call) => call[4])).toEqual([final]);
    expect(resizePanel.mock.calls[0]).toEqual([
      start.width + 3,
      start.height + 2,
      true,
      true,
      false,
    ]);
  });

  it('ignores a secondary press', () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-se')!;
    fireEvent.pointerDown(grip, { button: 2, buttons: 2, screenX: 0, screenY: 0 });
    fireEvent.pointerMove(grip, { buttons: 2, screenX: 40, screenY: 40 });
    fireEvent.pointerUp(grip, { button: 2, buttons: 0 });
    expect(resizePanel).not.toHaveBeenCalled();
  });
});
