import { lazy, Suspense, type ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { ChatPage } from '../chat/ChatPage';
import { api } from '../core/api/client';
import { AdminGuard } from '../core/guards/AdminGuard';
import { SignedInGuard } from '../core/guards/SignedInGuard';
import { Layout } from './layout/Layout';
import { CentredSpinner } from '../core/ui/Spinner';

// Only the chat is part of the first load; every other screen loads when it is opened.
const LoginPage = lazy(() =>
  import('../core/login/LoginPage').then((m) => ({ default: m.LoginPage })),
);
const LibraryPage = lazy(() =>
  import('../chat/library/LibraryPage').then((m) => ({ default: m.LibraryPage })),
);
const ScrumPage = lazy(() => import('../boards/ScrumPage').then((m) => ({ default: m.ScrumPage })));
const UsersRolesPage = lazy(() =>
  import('../admin/UsersRolesPage').then((m) => ({
    default: () => <m.UsersRolesPage api={api} />,
  })),
);
const SettingsPage = lazy(() =>
  Promise.all([
    import('../core/settings/SettingsPage'),
    import('../chat/notifications/NotificationsCard'),
    import('../desktop/monitoring/MonitoringCard'),
    import('../desktop/DesktopAppCard'),
  ]).then(([settings, chat, monitoring, desktop]) => ({
    default: () => (
      <settings.SettingsPage
        notifications={<chat.NotificationsCard />}
        monitoring={<monitoring.MonitoringCard />}
        desktopApp={<desktop.DesktopAppCard />}
      />
    ),
  })),
);

function onDemand(page: ReactNode) {
  return <Suspense fallback={<CentredSpinner />}>{page}</Suspense>;
}

function signedIn(page: ReactNode) {
  return (
    <SignedInGuard frame={(user, content) => <Layout user={user}>{onDemand(content)}</Layout>}>
      {page}
    </SignedInGuard>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={signedIn(<ChatPage />)} />
      <Route path="/library" element={signedIn(<LibraryPage />)} />
      <Route path="/scrum" element={signedIn(<ScrumPage />)} />
      <Route path="/settings" element={signedIn(<SettingsPage />)} />
      <Route path="/login" element={onDemand(<LoginPage />)} />
      <Route
        path="/users-roles"
        // The guard sits inside the layout: above it, it would be a different tree from
        // every other page's, and opening this page would rebuild the layout.
        element={signedIn(
          <AdminGuard>
            <UsersRolesPage />
          </AdminGuard>,
        )}
      />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
