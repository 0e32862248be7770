import { useSession } from '../session/sessionContext';
import { AppearanceCard } from './AppearanceCard';
import { LogoutCard } from './LogoutCard';
import './settings.css';

export function SettingsPage() {
  const { user } = useSession();
  return (
    <div className="settings-page">
      <header className="settings-header">
        <h1>Settings</h1>
        <p className="settings-line">Manage your preferences.</p>
      </header>
      <AppearanceCard />
      <LogoutCard email={user?.email ?? ''} />
    </div>
  );
}
