import { useLocation, useNavigate } from 'react-router';
import type { User } from '../../core/session/user';
import { CHAT_PATH, SETTINGS_ITEM, navGroups, type NavItem } from './navItems';
import { UnreadBadge } from './UnreadBadge';

interface Props {
  user: User;
  unread: number;
}

function useNavButton() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  return (item: NavItem) => ({
    type: 'button' as const,
    'aria-current': item.path === pathname ? ('page' as const) : undefined,
    'data-tour': item.tour,
    onClick: () => navigate(item.path),
  });
}

export function SideBar({ user, unread }: Props) {
  const buttonProps = useNavButton();
  const entry = (item: NavItem) => (
    <button key={item.path} className="side-item" {...buttonProps(item)}>
      <item.icon size={18} aria-hidden />
      <span>{item.label}</span>
      {item.path === CHAT_PATH && <UnreadBadge count={unread} />}
    </button>
  );
  return (
    <nav className="side-bar" aria-label="Navigation">
      {navGroups(user).map((group) => (
        <section key={group.label} className="side-group">
          <h2 className="side-group-label">{group.label}</h2>
          {group.items.map(entry)}
        </section>
      ))}
      <hr className="side-divider" />
      {entry(SETTINGS_ITEM)}
    </nav>
  );
}

export function BottomBar({ user, unread }: Props) {
  const buttonProps = useNavButton();
  const items = [...navGroups(user).flatMap((group) => group.items), SETTINGS_ITEM];
  return (
    <nav className="bottom-bar" aria-label="Bottom bar">
      {items.map((item) => (
        <button key={item.path} className="bottom-item" {...buttonProps(item)}>
          <span className="bottom-icon">
            <item.icon size={18} aria-hidden />
            {item.path === CHAT_PATH && <UnreadBadge count={unread} />}
          </span>
          <span>{item.label}</span>
        </button>
      ))}
    </nav>
  );
}
