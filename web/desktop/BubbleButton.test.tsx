import { fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { BubbleButton } from './BubbleButton';
import { installPointerEvents } from './testing/pointerEvents';

beforeAll(installPointerEvents);

function renderBubble(props: { open?: boolean; unread?: number } = {}) {
  const onActivate = vi.fn();
  const onDragStart = vi.fn();
  render(
    <BubbleButton
      open={props.open ?? false}
      unread={props.unread ?? 0}
      accent="#3b82f6"
      onActivate={onActivate}
      onDragStart={onDragStart}
    />,
  );
  return { button: screen.getByRole('button'), onActivate, onDragStart };
}

const ORIGIN = { screenX: 500, screenY: 400 };

describe('click versus drag', () => {
  it.each([
    { move: [3, 0], outcome: 'click' },
    { move: [2, 2], outcome: 'click' },
    { move: [0, -3.9], outcome: 'click' },
    { move: [4, 0], outcome: 'drag' },
    { move: [5, 0], outcome: 'drag' },
    { move: [-3, -4], outcome: 'drag' },
  ])('a press moved by $move is a $outcome', ({ move: [dx, dy], outcome }) => {
    const { button, onActivate, onDragStart } = renderBubble();
    fireEvent.pointerDown(button, { ...ORIGIN, button: 0, buttons: 1 });
    fireEvent.pointerMove(button, {
      screenX: ORIGIN.screenX + dx!,
      screenY: ORIGIN.screenY + dy!,
      buttons: 1,
    });
    fireEvent.pointerUp(button, { button: 0, buttons: 0 });
    expect(onActivate).toHaveBeenCalledTimes(outcome === 'click' ? 1 : 0);
    expect(onDragStart).toHaveBeenCalledTimes(outcome === 'drag' ? 1 : 0);
  });

  it('starts one drag however far the pointer goes', () => {
    const { button, onDragStart } = renderBubble();
    fireEvent.pointerDown(button, { ...ORIGIN, button: 0, buttons: 1 });
    for (const dx of [5, 10, 40]) {
      fireEvent.pointerMove(button, { screenX: ORIGIN.screenX + dx, screenY: 400, buttons: 1 });
    }
    expect(onDragStart).toHaveBeenCalledTimes(1);
  });

  it('neither opens nor drags on a secondary press, and shows no context menu', () => {
    const { button, onActivate, onDragStart } = renderBubble();
    fireEvent.pointerDown(button, { ...ORIGIN, button: 2, buttons: 2 });
    fireEvent.pointerMove(button, { screenX: 520, screenY: 400, buttons: 2 });
    fireEvent.pointerUp(button, { button: 2, buttons: 0 });
    const menuShown = fireEvent.contextMenu(button);
    expect(menuShown).toBe(false);
    expect(onActivate).not.toHaveBeenCalled();
    expect(onDragStart).not.toHaveBeenCalled();
  });

  it('activates on a keyboard click but leaves pointer clicks to the release', () => {
    const { button, onActivate } = renderBubble();
    fireEvent.click(button, { detail: 1 });
    expect(onActivate).not.toHaveBeenCalled();
    fireEvent.click(button, { detail: 0 });
    expect(onActivate).toHaveBeenCalledTimes(1);
  });
});

describe('bubble button look', () => {
  it.each([
    { open: false, unread: 0, label: 'Open chat', badge: null },
    { open: false, unread: 1, label: 'Open chat, 1 unread', badge: '1' },
    { open: false, unread: 99, label: 'Open chat, 99 unread', badge: '99' },
    { open: false, unread: 100, label: 'Open chat, 100 unread', badge: '99+' },
    { open: true, unread: 7, label: 'Close chat', badge: '7' },
  ])('open=$open with $unread unread', ({ open, unread, label, badge }) => {
    const { button } = renderBubble({ open, unread });
    expect(button).toHaveAccessibleName(label);
    const shown = button.querySelector('.bubble-badge');
    expect(shown?.textContent ?? null).toBe(badge);
  });
});
