import type { ReactNode } from 'react';
import { useSession } from '../session/sessionContext';
import { PageTourButton } from '../tours/TourButtons';
import { PageTour } from '../tours/ModuleTour';
import { SETTINGS_TOUR } from '../tours/tours';
import { AccountCard } from './AccountCard';
import { AppearanceCard } from './AppearanceCard';
import { LogoutCard } from './LogoutCard';
import './settings.css';

interface Props {
  /** The features' cards, given by the route table that assembles the features. */
  notifications: ReactNode;
  monitoring?: ReactNode;
  desktopApp?: ReactNode;
}

export function SettingsPage({ notifications, monitoring, desktopApp }: Props) {
  const { user } = useSession();
  return (
    <div className="settings-page">
      <header className="settings-header">
        <div className="settings-title">
          <h1>Settings</h1>
          <PageTourButton tourId={SETTINGS_TOUR.id} />
        </div>
        <p className="settings-line">Manage your preferences.</p>
      </header>
      {user && <AccountCard user={user} />}
      {notifications}
      {monitoring}
      {desktopApp}
      <AppearanceCard />
      <LogoutCard email={user?.email ?? ''} />
      <PageTour tour={SETTINGS_TOUR} />
    </div>
  );
}
