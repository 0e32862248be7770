import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emit, resetFakeBridge } from '../testing/fakeBridge';
import { FLASH_MS, MonitorPage } from './MonitorPage';
import { pulseShadow } from './monitorPulse';

vi.mock('../bridge', () => import('../testing/fakeBridge'));
let reducedMotion = false;
vi.mock('motion/react', async (original) => ({
  ...(await original<typeof import('motion/react')>()),
  useReducedMotion: () => reducedMotion,
}));

beforeEach(() => {
  resetFakeBridge();
  reducedMotion = false;
  vi.useFakeTimers();
});

afterEach(() => vi.useRealTimers());

describe('the monitor page', () => {
  it('flashes red for 700 ms at each reading, the last flash counting', async () => {
    render(<MonitorPage />);
    await act(async () => {});
    const pill = screen.getByText('Monitored by Orvane').parentElement!;
    expect(pill.className).toBe('monitor-pill');
    act(() => emit('monitor:flash', null));
    expect(pill.className).toContain('monitor-pill-flashing');
    act(() => {
      vi.advanceTimersByTime(FLASH_MS - 100);
    });
    act(() => emit('monitor:flash', null));
    act(() => {
      vi.advanceTimersByTime(FLASH_MS - 1);
    });
    expect(pill.className).toContain('monitor-pill-flashing');
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(pill.className).toBe('monitor-pill');
  });

  it.each([
    ['pulses the dot', false, '0 0 0 1.5px rgb(239 68 68 / 0.45)'],
    ['keeps the dot still with reduced motion', true, ''],
  ])('%s', (_, reduced, shadowAfter300Ms) => {
    reducedMotion = reduced;
    render(<MonitorPage />);
    const dot = document.querySelector<HTMLElement>('.monitor-dot')!;
    act(() => {
      vi.advanceTimersByTime(300);
    });
    expect(dot.style.boxShadow).toBe(shadowAfter300Ms);
  });
});

describe('the dot’s ring', () => {
  it.each([
    [0, 'none'],
    [223, 'none'],
    [224, '0 0 0 1.5px rgb(239 68 68 / 0.45)'],
    // Ease out: half its size well before half of the 1400 ms it grows for.
    [480, '0 0 0 3.0px rgb(239 68 68 / 0.30)'],
    [789, '0 0 0 4.5px rgb(239 68 68 / 0.15)'],
    [1399, '0 0 0 4.5px rgb(239 68 68 / 0.15)'],
    [1400, 'none'],
    [1999, 'none'],
    [2224, '0 0 0 1.5px rgb(239 68 68 / 0.45)'],
  ])('%i ms after the start is %s', (elapsed, shadow) => {
    expect(pulseShadow(elapsed)).toBe(shadow);
  });
});
