import { BrowserRouter } from 'react-router';
import { RouteTracker } from './analytics/RouteTracker';
import { DialogProvider } from './dialogs/DialogProvider';
import { AppRoutes } from './routes';
import { SessionProvider } from './session/SessionProvider';
import { ThemeProvider } from './themes/ThemeProvider';
import './base.css';

interface Props {
  /** Runs first when the user logs out. */
  onLogout?: () => void;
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
        </DialogProvider>
      </SessionProvider>
    </ThemeProvider>
  );
}
