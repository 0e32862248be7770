import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { resetUnread } from './chat/channels/channels';
import { AppRoot } from './app/AppRoot';
import { PanelFrame } from './desktop/panel/PanelFrame';

// The client always uses the compact layout: it lives in the narrow desktop panel.
document.documentElement.classList.add('layout-compact');

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <PanelFrame>
      <AppRoot onLogout={resetUnread} />
    </PanelFrame>
  </StrictMode>,
);
