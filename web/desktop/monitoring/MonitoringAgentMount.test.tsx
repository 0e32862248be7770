import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bridge, resetFakeBridge } from '../testing/fakeBridge';
import { MonitoringAgentMount } from './MonitoringAgentMount';
import { NOTICE_ACK_KEY } from './monitorStorage';

vi.mock('../bridge', () => import('../testing/fakeBridge'));
const service = vi.hoisted(() => ({
  policy: vi.fn(async () => true),
  consent: vi.fn(async (_label: string) => undefined),
  activity: vi.fn(async () => undefined),
}));
vi.mock('./monitorApi', () => ({ monitorApi: service }));

beforeEach(() => {
  resetFakeBridge();
  localStorage.clear();
  service.consent.mockClear();
  service.policy.mockClear();
});

describe('the monitoring notice', () => {
  it('shows when the policy is on and leaves only with "I understand", posting the consent', async () => {
    const view = render(<MonitoringAgentMount signedIn />);
    const notice = await screen.findByRole('dialog', { name: 'This device is monitored' });
    expect(notice.textContent).toContain(
      'It never captures your screen, screenshots, keystrokes, or clipboard.',
    );
    expect(bridge.setMonitoring).toHaveBeenCalledWith(true);
    await userEvent.keyboard('{Escape}');
    expect(screen.getByRole('dialog')).toBeTruthy();

    await userEvent.click(screen.getByRole('button', { name: 'I understand' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(localStorage.getItem(NOTICE_ACK_KEY)).toBe('1');
    await act(async () => {});
    expect(service.consent).toHaveBeenCalledWith('desk-7 (linux)');

    view.unmount();
    expect(bridge.setMonitoring).toHaveBeenLastCalledWith(false);
  });

  it('does nothing while nobody is signed in', async () => {
    render(<MonitoringAgentMount signedIn={false} />);
    await act(async () => {});
    expect(service.policy).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
