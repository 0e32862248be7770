import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ActivityRecord } from '../bridge';
import { DEFAULT_PERIODS } from './agentPeriods';
import type { MonitorService, Sample } from './monitorApi';
import { MonitoringAgent } from './monitoringAgent';
import { LOG_KEY, NOTICE_ACK_KEY, LOG_LIMIT, readLog, readStatus } from './monitorStorage';

const MINUTE = 60_000;

function fakeShell() {
  let idle = 0;
  return {
    deviceLabel: vi.fn(async () => 'desk-7 (linux)'),
    collectActivity: vi.fn(async (): Promise<ActivityRecord | null> => ({
      activeApp: 'mail',
      windowTitle: 'Inbox',
      idleSeconds: idle++ * 30,
    })),
    flashIndicator: vi.fn(async () => undefined),
    setMonitoring: vi.fn(async (_active: boolean) => undefined),
  };
}

function fakeService(policy: boolean) {
  const service = {
    enabled: policy,
    uploads: [] as Sample[][],
    refuse: false,
    policy: vi.fn(async () => service.enabled),
    consent: vi.fn(async (_label: string) => undefined),
    activity: vi.fn(async (_label: string, samples: Sample[]) => {
      service.uploads.push(samples);
      if (service.refuse) throw new Error('Request failed: 409');
    }),
  };
  return service satisfies MonitorService;
}

let shell: ReturnType<typeof fakeShell>;
let service: ReturnType<typeof fakeService>;
let agent: MonitoringAgent;
const failures: string[] = [];

/** The n-th upload's batch. */
function upload(n: number): Sample[] {
  const batch = service.uploads[n];
  if (!batch) throw new Error(`no upload ${n}`);
  return batch;
}

function startAgent(policy: boolean) {
  shell = fakeShell();
  service = fakeService(policy);
  agent = new MonitoringAgent(shell, service, DEFAULT_PERIODS, (action) => failures.push(action));
  agent.start();
}

beforeEach(() => {
  vi.useFakeTimers({ now: Date.parse('2026-03-01T09:00:00.000Z') });
  localStorage.clear();
  failures.length = 0;
});

afterEach(() => {
  agent.end();
  vi.useRealTimers();
});

describe('the monitoring agent', () => {
  it('takes readings at 0, 60, 120, 180 and 240 s and uploads the five, oldest first', async () => {
    startAgent(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.setMonitoring).toHaveBeenCalledWith(true);
    expect(shell.collectActivity).toHaveBeenCalledTimes(1);
    expect(shell.flashIndicator).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3 * MINUTE);
    expect(service.activity).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(MINUTE);

    expect(service.activity).toHaveBeenCalledTimes(1);
    expect(service.activity.mock.calls[0]?.[0]).toBe('desk-7 (linux)');
    const batch = upload(0);
    expect(batch.map((s) => s.sampledAt)).toEqual([
      '2026-03-01T09:00:00.000Z',
      '2026-03-01T09:01:00.000Z',
      '2026-03-01T09:02:00.000Z',
      '2026-03-01T09:03:00.000Z',
      '2026-03-01T09:04:00.000Z',
    ]);
    // 0, 30, 60 … idle seconds: active only below 60.
    expect(batch.map((s) => s.active)).toEqual([true, true, false, false, false]);
    expect(batch[0]).toEqual({
      activeApp: 'mail',
      windowTitle: 'Inbox',
      idleSeconds: 0,
      active: true,
      sampledAt: '2026-03-01T09:00:00.000Z',
    });
    expect(readStatus()).toMatchObject({
      enabled: true,
      lastSampleAt: '2026-03-01T09:04:00.000Z',
      lastUploadAt: '2026-03-01T09:04:00.000Z',
    });
  });

  it('keeps the last five of a refused upload for the next one', async () => {
    startAgent(true);
    service.refuse = true;
    await vi.advanceTimersByTimeAsync(4 * MINUTE);
    expect(service.uploads).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(MINUTE);
    expect(service.uploads).toHaveLength(2);
    expect(upload(1).map((s) => s.sampledAt)).toEqual([
      ...upload(0).map((s) => s.sampledAt),
      '2026-03-01T09:05:00.000Z',
    ]);
    // Refused again: only the last five of the six remain.
    await vi.advanceTimersByTimeAsync(MINUTE);
    expect(upload(2).map((s) => s.sampledAt)).toEqual([
      ...upload(1)
        .slice(-5)
        .map((s) => s.sampledAt),
      '2026-03-01T09:06:00.000Z',
    ]);
    expect(readStatus().lastUploadAt).toBeNull();
  });

  it('starts nothing twice and shows no second notice when the policy stays on', async () => {
    startAgent(true);
    const notices: boolean[] = [];
    agent.subscribe(() => notices.push(agent.noticeShowing()));
    await vi.advanceTimersByTimeAsync(0);
    expect(agent.noticeShowing()).toBe(true);
    await vi.advanceTimersByTimeAsync(2 * DEFAULT_PERIODS.policyMs);
    expect(service.policy).toHaveBeenCalledTimes(3);
    expect(shell.setMonitoring).toHaveBeenCalledTimes(1);
    // One reading a minute, not two.
    expect(shell.collectActivity).toHaveBeenCalledTimes(5);
    expect(notices).toEqual([true]);
  });

  it('hides the indicator and the notice and uploads the rest when the policy turns off', async () => {
    startAgent(true);
    await vi.advanceTimersByTimeAsync(MINUTE);
    service.enabled = false;
    await vi.advanceTimersByTimeAsync(DEFAULT_PERIODS.policyMs - MINUTE);
    expect(shell.setMonitoring).toHaveBeenLastCalledWith(false);
    expect(agent.noticeShowing()).toBe(false);
    expect(service.uploads).toHaveLength(1);
    expect(upload(0)).toHaveLength(2);
    expect(readStatus().enabled).toBe(false);
    const readings = shell.collectActivity.mock.calls.length;
    await vi.advanceTimersByTimeAsync(5 * MINUTE);
    expect(shell.collectActivity).toHaveBeenCalledTimes(readings);
  });

  it('keeps nothing of an upload refused at the switch-off for the next switch-on', async () => {
    startAgent(true);
    await vi.advanceTimersByTimeAsync(MINUTE);
    service.enabled = false;
    service.refuse = true;
    await vi.advanceTimersByTimeAsync(DEFAULT_PERIODS.policyMs - MINUTE);
    expect(upload(0)).toHaveLength(2);

    service.enabled = true;
    service.refuse = false;
    const switchedOn = Date.now() + DEFAULT_PERIODS.policyMs;
    await vi.advanceTimersByTimeAsync(DEFAULT_PERIODS.policyMs + 4 * MINUTE);
    expect(service.uploads).toHaveLength(2);
    expect(upload(1)).toHaveLength(5);
    for (const sample of upload(1))
      expect(Date.parse(sample.sampledAt)).toBeGreaterThanOrEqual(switchedOn);
  });

  it('does not show the notice once acknowledged, and reports the consent with the label', async () => {
    startAgent(true);
    await vi.advanceTimersByTimeAsync(0);
    agent.acknowledge();
    await vi.advanceTimersByTimeAsync(0);
    expect(service.consent).toHaveBeenCalledWith('desk-7 (linux)');
    expect(localStorage.getItem(NOTICE_ACK_KEY)).toBe('1');
    expect(readStatus().noticeAcknowledged).toBe(true);
    agent.end();

    startAgent(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.setMonitoring).toHaveBeenCalledWith(true);
    expect(agent.noticeShowing()).toBe(false);
  });

  it('keeps at most 200 log entries and never the window title', async () => {
    localStorage.setItem(
      LOG_KEY,
      JSON.stringify(
        Array.from({ length: LOG_LIMIT }, (_, i) => ({
          at: `old-${i}`,
          activeApp: 'x',
          idleSeconds: 0,
          active: true,
        })),
      ),
    );
    startAgent(true);
    await vi.advanceTimersByTimeAsync(2 * MINUTE);
    const log = readLog();
    expect(log).toHaveLength(LOG_LIMIT);
    expect(log[0]?.at).toBe('old-3');
    expect(log.at(-1)).toEqual({
      at: '2026-03-01T09:02:00.000Z',
      activeApp: 'mail',
      idleSeconds: 60,
      active: false,
    });
    expect(localStorage.getItem(LOG_KEY)).not.toContain('Inbox');
  });

  it('does nothing while the policy is off or unreachable', async () => {
    startAgent(false);
    service.policy.mockRejectedValueOnce(new Error('offline'));
    await vi.advanceTimersByTimeAsync(3 * DEFAULT_PERIODS.policyMs);
    expect(shell.setMonitoring).not.toHaveBeenCalled();
    expect(shell.collectActivity).not.toHaveBeenCalled();
    expect(agent.noticeShowing()).toBe(false);
  });

  it('skips a reading the shell cannot make, without a flash', async () => {
    startAgent(true);
    shell.collectActivity.mockResolvedValueOnce(null);
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.flashIndicator).not.toHaveBeenCalled();
    expect(readLog()).toEqual([]);
  });

  it('stops sampling at sign-out and marks the device not monitored', async () => {
    startAgent(true);
    await vi.advanceTimersByTimeAsync(MINUTE);
    agent.end();
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.setMonitoring).toHaveBeenLastCalledWith(false);
    expect(service.uploads).toEqual([expect.any(Array)]);
    expect(readStatus().enabled).toBe(false);
    await vi.advanceTimersByTimeAsync(10 * MINUTE);
    expect(shell.collectActivity).toHaveBeenCalledTimes(2);
    expect(service.policy).toHaveBeenCalledTimes(1);
  });
});
