import { act, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { THEME_STORAGE_KEY } from '../../core/themes/themes';
import { BubblePage } from './BubblePage';
import { bridge, emit, resetFakeBridge, subscriberCount } from '../testing/fakeBridge';
import { installPointerEvents } from '../testing/pointerEvents';

const motionState = vi.hoisted(() => ({ reduced: false }));

vi.mock('../bridge', () => import('../testing/fakeBridge'));
vi.mock('motion/react', async (importOriginal) => {
  const actual = await importOriginal<typeof import('motion/react')>();
  return {
    ...actual,
    useReducedMotion: () => motionState.reduced,
  };
});

// A loaded machine may need more than the default second to settle a render.
configure({ asyncUtilTimeout: 5000 });

// Each shake the page starts; a test ends one by setting its state.
const shakes: Array<{ playState: AnimationPlayState }> = [];
const animate = vi.fn(() => {
  const shake = { playState: 'running' as AnimationPlayState };
  shakes.push(shake);
  return shake as unknown as Animation;
});

beforeAll(() => {
  installPointerEvents();
  // The shake's element only: motion checks Element itself for the animation interface.
  HTMLDivElement.prototype.animate = animate;
});
beforeEach(() => {
  resetFakeBridge();
  motionState.reduced = false;
  animate.mockClear();
  shakes.length = 0;
});

async function renderPage() {
  const view = render(<BubblePage />);
  await waitFor(() => expect(subscriberCount('unread')).toBe(1));
  return view;
}

function sendUnread(count: number) {
  act(() => emit('unread', count));
}

function accentOf(container: HTMLElement): string {
  const stage = container.querySelector<HTMLElement>('.bubble-stage')!;
  return stage.style.getPropertyValue('--bubble-accent');
}

describe('bubble page', () => {
  it('opens the panel on a click and drags the window on a drag', async () => {
    await renderPage();
    const button = screen.getByRole('button', { name: 'Open chat' });
    fireEvent.pointerDown(button, { button: 0, buttons: 1, screenX: 10, screenY: 10 });
    fireEvent.pointerUp(button, { button: 0 });
    expect(bridge.togglePanel).toHaveBeenCalledTimes(1);
    fireEvent.pointerDown(button, { button: 0, buttons: 1, screenX: 10, screenY: 10 });
    fireEvent.pointerMove(button, { buttons: 1, screenX: 16, screenY: 10 });
    fireEvent.pointerUp(button, { button: 0 });
    expect(bridge.startDragging).toHaveBeenCalledTimes(1);
    expect(bridge.togglePanel).toHaveBeenCalledTimes(1);
  });

  it('shakes only when the count rises, one shake at a time', async () => {
    await renderPage();
    // The count sent, whether the shake before it has ended, and the shakes started so far.
    const steps: Array<[number, 'ended' | 'running', number]> = [
      [1, 'ended', 1],
      [5, 'ended', 2],
      [3, 'ended', 2],
      [3, 'ended', 2],
      [0, 'ended', 2],
      [2, 'ended', 3],
      [4, 'running', 3],
      [6, 'ended', 4],
    ];
    for (const [count, before, expected] of steps) {
      if (before === 'ended') shakes.forEach((shake) => (shake.playState = 'finished'));
      sendUnread(count);
      expect(shakes, `after ${count}`).toHaveLength(expected);
    }
  });

  it('draws nothing while hidden, then the latest count without a shake when shown', async () => {
    await renderPage();
    const setVisibility = (state: DocumentVisibilityState) =>
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    setVisibility('hidden');
    try {
      sendUnread(2);
      sendUnread(7);
      expect(screen.getByRole('button', { name: 'Open chat' })).toBeInTheDocument();
      setVisibility('visible');
      act(() => {
        document.dispatchEvent(new Event('visibilitychange'));
      });
      expect(screen.getByRole('button', { name: 'Open chat, 7 unread' })).toBeInTheDocument();
      expect(animate).not.toHaveBeenCalled();
      sendUnread(8);
      expect(animate).toHaveBeenCalledTimes(1);
    } finally {
      setVisibility('visible');
    }
  });

  it('follows the count with the badge and the ripple rhythm', async () => {
    const { container } = await renderPage();
    const stage = container.querySelector('.bubble-stage')!;
    sendUnread(100);
    expect(screen.getByRole('button', { name: 'Open chat, 100 unread' })).toHaveTextContent('99+');
    expect(stage).toHaveClass('bubble-stage-unread');
    sendUnread(0);
    expect(screen.getByRole('button', { name: 'Open chat' })).toBeInTheDocument();
    expect(stage).not.toHaveClass('bubble-stage-unread');
  });

  it('holds its effects still while the shell says nobody can see them, and draws on after', async () => {
    const { container } = await renderPage();
    await waitFor(() => expect(subscriberCount('bubble:motion')).toBe(1));
    const breath = container.querySelector<HTMLElement>('.bubble-stage > div')!;
    const drawn = () => breath.style.transform;
    await waitFor(() => expect(drawn()).toMatch(/^scale/));
    vi.useFakeTimers();
    try {
      act(() => emit('bubble:motion', false));
      // A mark that only a frame drawn from now on replaces: the look itself may repeat.
      const held = 'none';
      breath.style.transform = held;
      vi.advanceTimersByTime(1000);
      expect(drawn()).toBe(held);
      // Held still, the page plans no frame at all.
      expect(vi.getTimerCount()).toBe(0);
      vi.advanceTimersByTime(700);
      act(() => emit('bubble:motion', true));
      expect(drawn()).not.toBe(held);
      expect(drawn()).toMatch(/^scale/);
      expect(vi.getTimerCount()).toBe(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('keeps still with reduced motion: no ripples, shine or shake', async () => {
    motionState.reduced = true;
    const { container } = await renderPage();
    sendUnread(4);
    expect(animate).not.toHaveBeenCalled();
    expect(container.querySelector('.bubble-ripple')).toBeNull();
    expect(container.querySelector('.bubble-shine')).toBeNull();
    expect(screen.getByRole('button')).toHaveTextContent('4');
  });

  it.each([
    [null, '#3b82f6'],
    ['rose-quartz', '#e11d48'],
    ['no-such-theme', '#3b82f6'],
    ['__proto__', '#3b82f6'],
  ])('takes the accent of the stored theme %s', async (stored, accent) => {
    if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
    const { container } = await renderPage();
    expect(accentOf(container)).toBe(accent);
  });

  it('recolours when the main window changes the theme or the window is shown again', async () => {
    const { container } = await renderPage();
    localStorage.setItem(THEME_STORAGE_KEY, 'golden-hour');
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: THEME_STORAGE_KEY }));
    });
    expect(accentOf(container)).toBe('#d97706');
    localStorage.setItem(THEME_STORAGE_KEY, 'monokai');
    act(() => {
      document.dispatchEvent(new Event('visibilitychange'));
    });
    expect(accentOf(container)).toBe('#a6e22e');
  });
});
