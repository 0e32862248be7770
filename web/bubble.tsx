import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BubblePage } from './desktop/bubble/BubblePage';
import './bubble.css';

createRoot(document.getElementById('bubble-root')!).render(
  <StrictMode>
    <BubblePage />
  </StrictMode>,
);
