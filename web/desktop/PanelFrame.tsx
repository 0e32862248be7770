import type { ReactNode } from 'react';

export interface PanelFrameProps {
  children: ReactNode;
}

/** The desktop panel's frame around the app root; outside the desktop the root stands alone. */
export function PanelFrame({ children }: PanelFrameProps) {
  return <>{children}</>;
}
