import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emit, resetFakeBridge } from './testing/fakeBridge';
import { FLASH_MS, MonitorPage } from './MonitorPage';

vi.mock('./bridge', () => import('./testing/fakeBridge'));

beforeEach(() => {
  resetFakeBridge();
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
});
