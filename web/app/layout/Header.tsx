import { roleLabel, type User } from '../../core/session/user';
import { Avatar } from '../../core/ui/Avatar';
import { Logo } from '../../core/ui/Logo';
import { AppTourButton, TourSlot } from '../../core/tours/TourButtons';
import { ThemePopover } from './ThemePopover';

export function Header({ user }: { user: User }) {
  return (
    <header className="app-header">
      <Logo height={26} />
      <span className="app-name">Team Chat</span>
      <div className="header-end">
        <AppTourButton />
        <TourSlot />
        <ThemePopover />
        <span className="header-user">
          <Avatar name={user.fullName} url={user.avatarUrl} size={30} />
          <span className="header-user-text">
            <span className="header-user-name">{user.fullName}</span>
            <span className="header-user-role">{roleLabel(user.role)}</span>
          </span>
        </span>
      </div>
    </header>
  );
}
