import type { ReactNode } from 'react';
import { isDesktop } from '../bridge';
import { DesktopPanel } from './DesktopPanel';

export interface PanelFrameProps {
  children: ReactNode;
}

/** The desktop panel's frame around the app root; outside the desktop the root stands alone. */
export function PanelFrame({ children }: PanelFrameProps) {
  if (!isDesktop) return <>{children}</>;
  return <DesktopPanel>{children}</DesktopPanel>;
}
