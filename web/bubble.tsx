import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { bridge } from './desktop/bridge';
import { reportFailure } from './desktop/reportFailure';
import './bubble.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <button
      className="bubble"
      type="button"
      aria-label="Open chat"
      onClick={() => bridge.togglePanel().catch(reportFailure('Opening the chat'))}
    />
  </StrictMode>,
);
