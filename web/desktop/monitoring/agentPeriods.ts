export interface AgentPeriods {
  policyMs: number;
  sampleMs: number;
}

export const DEFAULT_PERIODS: AgentPeriods = { policyMs: 120_000, sampleMs: 60_000 };

declare global {
  interface Window {
    /** Shorter periods for end-to-end tests, set only by development builds of the shell. */
    __orvaneMonitorPeriods?: Partial<AgentPeriods>;
  }
}

function shortened(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 100 && value < fallback
    ? value
    : fallback;
}

/** The agent's periods: the fixed ones unless a development build of the shell shortened them. */
export function agentPeriods(): AgentPeriods {
  const test = typeof window === 'undefined' ? undefined : window.__orvaneMonitorPeriods;
  return {
    policyMs: shortened(test?.policyMs, DEFAULT_PERIODS.policyMs),
    sampleMs: shortened(test?.sampleMs, DEFAULT_PERIODS.sampleMs),
  };
}
