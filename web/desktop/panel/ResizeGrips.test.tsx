import { fireEvent, render } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { ResizeGrips } from './ResizeGrips';
import type { ResizePanel } from './resizePump';
import { installPointerEvents } from '../testing/pointerEvents';

beforeAll(installPointerEvents);

describe('ResizeGrips', () => {
  it('grows the window from the nw grip and ends with one done call carrying the final size', async () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-nw')!;
    const start = { width: window.innerWidth, height: window.innerHeight };

    fireEvent.pointerDown(grip, {
      button: 0,
      buttons: 1,
      clientX: 300,
      clientY: 200,
      screenX: 300,
      screenY: 200,
    });
    for (let step = 1; step <= 10; step += 1) {
      fireEvent.pointerMove(grip, { buttons: 1, clientX: 300 - step * 3, clientY: 200 - step * 2 });
    }
    fireEvent.pointerUp(grip, { button: 0, buttons: 0, screenX: 270, screenY: 180 });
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

  it('ends at the size where the pointer was released on screen, whatever the last move said', async () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-n')!;
    const start = { width: window.innerWidth, height: window.innerHeight };

    fireEvent.pointerDown(grip, { button: 0, buttons: 1, clientX: 200, clientY: 10, screenY: 410 });
    // Measured against a window that had already moved: 20 px too far.
    fireEvent.pointerMove(grip, { buttons: 1, clientX: 200, clientY: -50, screenY: 350 });
    fireEvent.pointerUp(grip, { button: 0, buttons: 0, clientX: 200, clientY: -50, screenY: 370 });
    await vi.waitFor(() => expect(resizePanel.mock.calls.at(-1)?.[4]).toBe(true));

    expect(resizePanel.mock.calls.filter((call) => call[4])).toEqual([
      [start.width, start.height + 40, false, true, true],
    ]);
  });

  it('sends nothing for a press released where it began', () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-s')!;
    fireEvent.pointerDown(grip, { button: 0, buttons: 1, clientX: 50, clientY: 50 });
    fireEvent.pointerUp(grip, { button: 0, buttons: 0, clientX: 50, clientY: 50 });
    expect(resizePanel).not.toHaveBeenCalled();
  });

  it('ignores a secondary press', () => {
    const resizePanel = vi.fn<ResizePanel>(async () => undefined);
    const { container } = render(<ResizeGrips resizePanel={resizePanel} />);
    const grip = container.querySelector('.panel-grip-se')!;
    fireEvent.pointerDown(grip, { button: 2, buttons: 2, clientX: 0, clientY: 0 });
    fireEvent.pointerMove(grip, { buttons: 2, clientX: 40, clientY: 40 });
    fireEvent.pointerUp(grip, { button: 2, buttons: 0 });
    expect(resizePanel).not.toHaveBeenCalled();
  });
});
