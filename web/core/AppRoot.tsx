import { BrowserRouter } from 'react-router';
import { MonitoringAgentMount } from '../desktop/monitoring/MonitoringAgentMount';
import { RouteTracker } from './analytics/RouteTracker';
import { DialogProvider } from './dialogs/DialogProvider';
import { AppRoutes } from './routes';
import { SessionProvider } from './session/SessionProvider';
import { useSession } from './session/sessionContext';
import { ThemeProvider } from './themes/ThemeProvider';
import './base.css';

interface Props {
  /** Runs first when the user logs out. */
  onLogout?: () => void;
}

// The monitoring agent lives as long as the page, not a route, and follows the sign-in.
function Monitoring() {
  const { user } = useSession();
  return <MonitoringAgentMount signedIn={user !== null} />;
}

/** The chat client: theme, session, dialogs and the router with its routes. */
export function AppRoot({ onLogout }: Props) {
  return (
    <ThemeProvider>
      <SessionProvider onLogout={onLogout}>
        <DialogProvider>
          <BrowserRouter>
            <RouteTracker />
            <AppRoutes />
          </BrowserRouter>
          <Monitoring />
        </DialogProvider>
      </SessionProvider>
    </ThemeProvider>
  );
}
