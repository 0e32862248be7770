import { BrowserRouter } from 'react-router';
import { MonitoringAgentMount } from '../desktop/monitoring/MonitoringAgentMount';
import { RouteTracker } from '../core/analytics/RouteTracker';
import { DialogProvider } from '../core/dialogs/DialogProvider';
import { AppRoutes } from './routes';
import { SessionProvider } from '../core/session/SessionProvider';
import { useSession } from '../core/session/sessionContext';
import { ThemeProvider } from '../core/themes/ThemeProvider';
import '../core/base.css';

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
