import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { MonitorPage } from './desktop/monitor/MonitorPage';
import './monitor.css';

createRoot(document.getElementById('monitor-root')!).render(
  <StrictMode>
    <MonitorPage />
  </StrictMode>,
);
