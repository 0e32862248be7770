// What the monitoring agent keeps on this device. Storage that is full or blocked is
// ignored: the log and status then simply do not change.

export const LOG_KEY = 'orvane-monitor-log';
export const STATUS_KEY = 'orvane-monitor-status';
export const NOTICE_ACK_KEY = 'orvane-monitor-notice-ack';

/** Entries kept in the local log; older ones are dropped. */
export const LOG_LIMIT = 200;

/** A reading as the local log keeps it: never the window title. */
export interface LogEntry {
  at: string;
  activeApp: string | null;
  idleSeconds: number;
  active: boolean;
}

export interface MonitorStatus {
  enabled: boolean;
  lastSampleAt: string | null;
  lastUploadAt: string | null;
  noticeAcknowledged: boolean;
}

const DEFAULT_STATUS: MonitorStatus = {
  enabled: false,
  lastSampleAt: null,
  lastUploadAt: null,
  noticeAcknowledged: false,
};

function read(key: string): unknown {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Full or blocked: nothing is kept.
  }
}

export function readStatus(): MonitorStatus {
  const stored = read(STATUS_KEY);
  if (stored === null || typeof stored !== 'object' || Array.isArray(stored)) {
    return { ...DEFAULT_STATUS };
  }
  return { ...DEFAULT_STATUS, ...(stored as Partial<MonitorStatus>) };
}

export function updateStatus(changes: Partial<MonitorStatus>): void {
  write(STATUS_KEY, JSON.stringify({ ...readStatus(), ...changes }));
}

export function readLog(): LogEntry[] {
  const stored = read(LOG_KEY);
  return Array.isArray(stored) ? (stored as LogEntry[]) : [];
}

export function appendLog(entry: LogEntry): void {
  write(LOG_KEY, JSON.stringify([...readLog(), entry].slice(-LOG_LIMIT)));
}

export function clearLog(): void {
  try {
    localStorage.removeItem(LOG_KEY);
  } catch {
    // Blocked: the card still empties its list.
  }
}

export function noticeAcknowledged(): boolean {
  try {
    return localStorage.getItem(NOTICE_ACK_KEY) === '1';
  } catch {
    return false;
  }
}

export function acknowledgeNotice(): void {
  write(NOTICE_ACK_KEY, '1');
  updateStatus({ noticeAcknowledged: true });
}
