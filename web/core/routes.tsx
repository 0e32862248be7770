import type { ReactNode } from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { ChatPage } from '../chat/ChatPage';
import { AdminGuard } from './guards/AdminGuard';
import { SignedInGuard } from './guards/SignedInGuard';
import { UnavailablePage } from './guards/UnavailablePage';
import { Layout } from './layout/Layout';
import { LoginPage } from './login/LoginPage';
import { SettingsPage } from './settings/SettingsPage';

function signedIn(page: ReactNode) {
  return (
    <SignedInGuard frame={(user, content) => <Layout user={user}>{content}</Layout>}>
      {page}
    </SignedInGuard>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={signedIn(<ChatPage />)} />
      <Route path="/library" element={signedIn(<UnavailablePage title="Library" />)} />
      <Route path="/scrum" element={signedIn(<UnavailablePage title="Scrum Board" />)} />
      <Route path="/settings" element={signedIn(<SettingsPage />)} />
      <Route path="/login" element={<LoginPage />} />
      <Route
        path="/users-roles"
        element={<AdminGuard>{signedIn(<UnavailablePage title="Users & Roles" />)}</AdminGuard>}
      />
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}
