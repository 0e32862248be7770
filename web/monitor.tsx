import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './monitor.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <div className="monitor-pill">Monitored by Orvane</div>
  </StrictMode>,
);
