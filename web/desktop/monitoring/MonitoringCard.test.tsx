import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CARD_REFRESH_MS, MonitoringCard } from './MonitoringCard';
import { LOG_KEY, STATUS_KEY, updateStatus, type LogEntry } from './monitorStorage';

vi.mock('../bridge', () => import('../testing/fakeBridge'));

const NOW = Date.parse('2026-03-01T12:00:00.000Z');
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();

function storeLog(entries: LogEntry[]) {
  localStorage.setItem(LOG_KEY, JSON.stringify(entries));
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setInterval', 'clearInterval', 'Date'] });
  localStorage.clear();
});

afterEach(() => vi.useRealTimers());

describe('the Monitoring card', () => {
  it('is absent while monitoring is off and nothing was collected', () => {
    render(<MonitoringCard />);
    expect(screen.queryByRole('region', { name: 'Monitoring' })).toBeNull();
  });

  it('shows the status with the last reading and upload, and the log newest first', () => {
    updateStatus({ enabled: true, lastSampleAt: ago(59), lastUploadAt: ago(5400) });
    storeLog([
      { at: ago(120), activeApp: 'mail', idleSeconds: 3, active: true },
      { at: ago(59), activeApp: null, idleSeconds: 75, active: false },
    ]);
    render(<MonitoringCard />);
    const card = screen.getByRole('region', { name: 'Monitoring' });
    expect(within(card).getByText('Active')).toBeTruthy();
    expect(card.textContent).toContain('Last reading 59s ago; last upload 2h ago.');
    const rows = within(screen.getByRole('list')).getAllByRole('listitem');
    expect(rows.map((row) => row.textContent?.replace(/^.*?(?=Unknown app|mail)/, ''))).toEqual([
      'Unknown appidle',
      'mailactive',
    ]);
  });

  it('says the device is not monitored when the policy is off but a log remains', () => {
    storeLog([{ at: ago(10), activeApp: 'mail', idleSeconds: 3, active: true }]);
    render(<MonitoringCard />);
    expect(screen.getByText('Off')).toBeTruthy();
    expect(screen.getByText(/This device isn’t being monitored\./)).toBeTruthy();
  });

  it('clears the log at once and, with monitoring off, disappears at the next refresh', async () => {
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    storeLog([{ at: ago(10), activeApp: 'mail', idleSeconds: 3, active: true }]);
    render(<MonitoringCard />);
    await user.click(screen.getByRole('button', { name: 'Clear local log' }));
    expect(localStorage.getItem(LOG_KEY)).toBeNull();
    expect(screen.queryByRole('list')).toBeNull();
    expect(screen.getByRole('region', { name: 'Monitoring' })).toBeTruthy();
    act(() => {
      vi.advanceTimersByTime(CARD_REFRESH_MS);
    });
    expect(screen.queryByRole('region', { name: 'Monitoring' })).toBeNull();
  });

  it('picks up what the agent stored at its next refresh', () => {
    render(<MonitoringCard />);
    act(() => {
      localStorage.setItem(STATUS_KEY, JSON.stringify({ enabled: true }));
      vi.advanceTimersByTime(CARD_REFRESH_MS);
    });
    expect(screen.getByText('Active')).toBeTruthy();
    expect(screen.getByRole('region', { name: 'Monitoring' }).textContent).toContain(
      'Last reading never; last upload never.',
    );
  });
});
