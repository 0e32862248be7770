import type { ActivityRecord } from '../bridge';
import type { AgentPeriods } from './agentPeriods';
import type { MonitorService, Sample } from './monitorApi';
import * as storage from './monitorStorage';

/** The shell operations the agent uses. */
export interface MonitorShell {
  deviceLabel(): Promise<string>;
  collectActivity(): Promise<ActivityRecord | null>;
  flashIndicator(): Promise<void>;
  setMonitoring(active: boolean): Promise<void>;
}

/** Samples that make an upload; after a failed one, this many stay for the next attempt. */
export const BATCH_SIZE = 5;
/** A reading counts as active below this many idle seconds. */
export const ACTIVE_BELOW_SECONDS = 60;

type Listener = () => void;

/**
 * Follows the company's monitoring policy while a user is signed in: while it is on, shows the
 * indicator, takes a reading every period, logs it locally without its title and uploads the
 * readings in batches. The notice shows when the policy turns on until it is acknowledged.
 */
export class MonitoringAgent {
  private running = false;
  private policy = false;
  private label = 'device';
  private buffer: Sample[] = [];
  private policyTimer: ReturnType<typeof setInterval> | undefined;
  private sampleTimer: ReturnType<typeof setInterval> | undefined;
  private notice = false;
  private readonly listeners = new Set<Listener>();

  constructor(
    private readonly shell: MonitorShell,
    private readonly service: MonitorService,
    private readonly periods: AgentPeriods,
    private readonly onFailure: (action: string, error: unknown) => void,
  ) {}

  /** Whether the notice is showing. */
  noticeShowing(): boolean {
    return this.notice;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  start(): void {
    if (this.running) return;
    this.running = true;
    this.shell.deviceLabel().then(
      (label) => {
        if (this.running) this.label = label;
      },
      (error: unknown) => this.onFailure('Reading the device label', error),
    );
    void this.checkPolicy();
    this.policyTimer = setInterval(() => void this.checkPolicy(), this.periods.policyMs);
  }

  end(): void {
    if (!this.running) return;
    this.running = false;
    clearInterval(this.policyTimer);
    this.policyTimer = undefined;
    if (this.policy) this.stopSampling();
    this.policy = false;
    storage.updateStatus({ enabled: false });
    this.showNotice(false);
  }

  /** The notice's "I understand": remembered on this device and reported with its label. */
  acknowledge(): void {
    this.showNotice(false);
    storage.acknowledgeNotice();
    this.shell
      .deviceLabel()
      .then((label) => this.service.consent(label))
      .catch((error: unknown) => this.onFailure('Recording the consent', error));
  }

  private async checkPolicy(): Promise<void> {
    let enabled: boolean;
    try {
      enabled = await this.service.policy();
    } catch {
      return; // The next check tries again.
    }
    if (!this.running || enabled === this.policy) return;
    this.policy = enabled;
    storage.updateStatus({ enabled });
    if (enabled) {
      this.startSampling();
      if (!storage.noticeAcknowledged()) this.showNotice(true);
    } else {
      this.stopSampling();
      this.showNotice(false);
    }
  }

  private startSampling(): void {
    if (this.sampleTimer !== undefined) return;
    this.shell
      .setMonitoring(true)
      .catch((error: unknown) => this.onFailure('Showing the indicator', error));
    this.sampleTimer = setInterval(() => void this.takeReading(), this.periods.sampleMs);
    void this.takeReading();
  }

  private stopSampling(): void {
    clearInterval(this.sampleTimer);
    this.sampleTimer = undefined;
    this.shell
      .setMonitoring(false)
      .catch((error: unknown) => this.onFailure('Hiding the indicator', error));
    void this.upload();
  }

  private async takeReading(): Promise<void> {
    let record: ActivityRecord | null;
    try {
      record = await this.shell.collectActivity();
    } catch (error) {
      this.onFailure('Reading the activity', error);
      return;
    }
    // Monitoring may have stopped while the shell answered.
    if (record === null || this.sampleTimer === undefined) return;
    this.shell
      .flashIndicator()
      .catch((error: unknown) => this.onFailure('Flashing the indicator', error));
    const sample: Sample = {
      activeApp: record.activeApp,
      windowTitle: record.windowTitle,
      idleSeconds: record.idleSeconds,
      active: record.idleSeconds < ACTIVE_BELOW_SECONDS,
      sampledAt: new Date().toISOString(),
    };
    this.buffer.push(sample);
    storage.appendLog({
      at: sample.sampledAt,
      activeApp: sample.activeApp,
      idleSeconds: sample.idleSeconds,
      active: sample.active,
    });
    storage.updateStatus({ lastSampleAt: sample.sampledAt });
    if (this.buffer.length >= BATCH_SIZE) await this.upload();
  }

  private async upload(): Promise<void> {
    if (this.buffer.length === 0) return;
    const batch = this.buffer;
    this.buffer = [];
    try {
      await this.service.activity(this.label, batch);
      storage.updateStatus({ lastUploadAt: new Date().toISOString() });
    } catch (error) {
      // Kept for the next attempt only while sampling goes on: after a switch-off they would
      // go out at the next switch-on, long after, and the service keeps none from then.
      if (this.sampleTimer !== undefined)
        this.buffer = [...batch.slice(-BATCH_SIZE), ...this.buffer];
      this.onFailure('Uploading the activity', error);
    }
  }

  private showNotice(showing: boolean): void {
    if (this.notice === showing) return;
    this.notice = showing;
    for (const listener of this.listeners) listener();
  }
}
