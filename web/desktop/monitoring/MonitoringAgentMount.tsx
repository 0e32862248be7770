import { useEffect, useState, useSyncExternalStore } from 'react';
import { reportFailure } from '../../core/reportFailure';
import { bridge, isDesktop } from '../bridge';
import { agentPeriods } from './agentPeriods';
import { monitorApi } from './monitorApi';
import { MonitoringAgent } from './monitoringAgent';
import { MonitoringNotice } from './MonitoringNotice';
import './monitoring.css';

interface Props {
  /** Whether a user is signed in: the agent runs only then. */
  signedIn: boolean;
}

/** Runs the monitoring agent in the desktop while a user is signed in, and shows its notice. */
export function MonitoringAgentMount({ signedIn }: Props) {
  if (!isDesktop) return null;
  return <DesktopAgent signedIn={signedIn} />;
}

function DesktopAgent({ signedIn }: Props) {
  const [agent] = useState(
    () =>
      new MonitoringAgent(bridge, monitorApi, agentPeriods(), (action, error) =>
        reportFailure(action)(error),
      ),
  );
  const noticeShowing = useSyncExternalStore(
    (listener) => agent.subscribe(listener),
    () => agent.noticeShowing(),
  );

  useEffect(() => {
    if (!signedIn) return;
    agent.start();
    return () => agent.end();
  }, [agent, signedIn]);

  return noticeShowing ? <MonitoringNotice onAcknowledge={() => agent.acknowledge()} /> : null;
}
