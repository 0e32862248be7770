import { api } from '../../core/api/client';

/** One activity reading as it is uploaded. */
export interface Sample {
  activeApp: string | null;
  windowTitle: string | null;
  idleSeconds: number;
  active: boolean;
  sampledAt: string;
}

/** The monitoring endpoints of the service. */
export interface MonitorService {
  policy(): Promise<boolean>;
  consent(deviceLabel: string): Promise<void>;
  activity(deviceLabel: string, samples: Sample[]): Promise<void>;
}

export const monitorApi: MonitorService = {
  async policy() {
    const reply = await api.get<{ data: { enabled: boolean } }>('/api/monitor/policy');
    return reply.data.enabled === true;
  },
  async consent(deviceLabel) {
    await api.post('/api/monitor/consent', { deviceLabel });
  },
  async activity(deviceLabel, samples) {
    await api.post('/api/monitor/activity', { deviceLabel, indicatorShown: true, samples });
  },
};
