import { act, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeToken } from '../../core/session/token';
import { PanelFrame } from './PanelFrame';
import {
  bridge,
  emit,
  holdSubscriptions,
  resetFakeBridge,
  setPanelOpen,
  subscriberCount,
} from '../testing/fakeBridge';
import { installPointerEvents } from '../testing/pointerEvents';

vi.mock('../bridge', () => import('../testing/fakeBridge'));

// A loaded machine may need more than the default second to settle a render.
configure({ asyncUtilTimeout: 5000 });

beforeAll(() => {
  installPointerEvents();
  MotionGlobalConfig.skipAnimations = true;
});
afterAll(() => {
  MotionGlobalConfig.skipAnimations = false;
});
beforeEach(() => {
  resetFakeBridge();
  // The shell loads the panel's page into a hidden window.
  setVisibility('hidden');
});

function setVisibility(state: DocumentVisibilityState) {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
}

function renderPanel() {
  return render(
    <PanelFrame>
      <p>app root</p>
    </PanelFrame>,
  );
}

async function openPanel() {
  await waitFor(() => expect(subscriberCount('panel:open')).toBe(1));
  act(() => emit('panel:open', { originX: 394, originY: 730 }));
  await waitFor(() => expect(bridge.dockBubble).toHaveBeenCalled());
}

describe('PanelFrame in the desktop', () => {
  it('frames the app root and marks the document as the panel', () => {
    renderPanel();
    expect(screen.getByText('app root')).toBeInTheDocument();
    const root = document.documentElement;
    expect(root).toHaveClass('desktop-panel');
    expect(root.style.getPropertyValue('--panel-dock')).toBe('84px');
    expect(root.style.getPropertyValue('--grip')).toBe('10px');
  });

  it('opens the panel by itself when nobody is signed in', async () => {
    renderPanel();
    await waitFor(() => expect(bridge.togglePanel).toHaveBeenCalledTimes(1));
  });

  it('waits to be opened when someone is signed in', async () => {
    storeToken('header.payload.signature');
    renderPanel();
    await waitFor(() => expect(subscriberCount('panel:close')).toBe(1));
    expect(bridge.togglePanel).not.toHaveBeenCalled();
  });

  it('shows the card at once when the page loads again while the panel is shown', async () => {
    setVisibility('visible');
    const { container } = renderPanel();
    await waitFor(() => expect(bridge.dockBubble).toHaveBeenCalledTimes(1));
    expect(bridge.togglePanel).not.toHaveBeenCalled();
    expect(setPanelOpen).toHaveBeenLastCalledWith(true);
    const card = container.querySelector<HTMLElement>('.panel-card')!;
    const dockX = window.innerWidth - 42 - 12;
    const dockY = window.innerHeight - 46 - 12;
    expect(card.style.transformOrigin).toBe(`${dockX}px ${dockY}px`);
  });

  it('leaves no subscription and opens nothing when removed before the shell confirms', async () => {
    const release = holdSubscriptions();
    const { unmount } = renderPanel();
    unmount();
    release();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(subscriberCount('panel:open')).toBe(0);
    expect(subscriberCount('panel:close')).toBe(0);
    expect(bridge.togglePanel).not.toHaveBeenCalled();
  });

  it('opens from the dock point, sets the flag and docks the bubble', async () => {
    storeToken('header.payload.signature');
    const { container } = renderPanel();
    await openPanel();
    expect(setPanelOpen).toHaveBeenLastCalledWith(true);
    expect(container.querySelector<HTMLElement>('.panel-card')!.style.transformOrigin).toBe(
      '382px 718px',
    );
    expect(screen.getByRole('button', { name: 'Close chat' })).toBeInTheDocument();
  });

  it('still opens when the shell sends no usable origin', async () => {
    storeToken('header.payload.signature');
    renderPanel();
    await waitFor(() => expect(subscriberCount('panel:open')).toBe(1));
    act(() => emit('panel:open', null));
    await waitFor(() => expect(bridge.dockBubble).toHaveBeenCalledTimes(1));
    expect(setPanelOpen).toHaveBeenLastCalledWith(true);
  });

  it('runs one close for two quick presses of the close button', async () => {
    storeToken('header.payload.signature');
    renderPanel();
    await openPanel();
    const close = screen.getByRole('button', { name: 'Close' });
    fireEvent.click(close);
    fireEvent.click(close);
    await waitFor(() => expect(bridge.hidePanel).toHaveBeenCalled());
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(bridge.hidePanel).toHaveBeenCalledTimes(1);
    expect(setPanelOpen).toHaveBeenLastCalledWith(false);
  });

  it.each([
    ['Control-W', () => fireEvent.keyDown(document.body, { key: 'w', ctrlKey: true })],
    [
      'the minimise button',
      () => fireEvent.click(screen.getByRole('button', { name: 'Minimize to bubble' })),
    ],
    ['the shell', () => act(() => emit('panel:close', null))],
  ])('closes on %s', async (_how, closeBy) => {
    storeToken('header.payload.signature');
    renderPanel();
    await openPanel();
    closeBy();
    await waitFor(() => expect(bridge.hidePanel).toHaveBeenCalledTimes(1));
  });

  it('switches to the expanded size and back with the zoom button', async () => {
    storeToken('header.payload.signature');
    renderPanel();
    await openPanel();
    fireEvent.click(screen.getByRole('button', { name: 'Expand' }));
    await screen.findByRole('button', { name: 'Compact view' });
    expect(bridge.setPanelExpanded).toHaveBeenLastCalledWith(true);
    fireEvent.click(screen.getByRole('button', { name: 'Compact view' }));
    await screen.findByRole('button', { name: 'Expand' });
    expect(bridge.setPanelExpanded).toHaveBeenLastCalledWith(false);
  });

  it('draws the unread count on the in-panel bubble only while the page shows', async () => {
    renderPanel();
    await waitFor(() => expect(subscriberCount('unread')).toBe(1));
    act(() => emit('unread', 120));
    expect(screen.getByRole('button', { name: 'Open chat' })).toBeInTheDocument();
    setVisibility('visible');
    act(() => {
      document.dispatchEvent(new Event('visibilitychange'));
    });
    expect(screen.getByRole('button', { name: 'Open chat, 120 unread' })).toHaveTextContent('99+');
    act(() => emit('unread', 3));
    expect(screen.getByRole('button', { name: 'Open chat, 3 unread' })).toBeInTheDocument();
  });
});
