import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './bubble.css';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <button className="bubble" type="button" aria-label="Open chat" />
  </StrictMode>,
);
