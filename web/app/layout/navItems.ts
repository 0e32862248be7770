import {
  FolderOpen,
  MessageCircle,
  Settings,
  SquareKanban,
  UserCog,
  type LucideIcon,
} from 'lucide-react';
import { isAdmin, type User } from '../../core/session/user';

export interface NavItem {
  label: string;
  path: string;
  icon: LucideIcon;
  tour?: string;
}

export interface NavGroup {
  label: string;
  items: NavItem[];
}

export const CHAT_PATH = '/';

export const SETTINGS_ITEM: NavItem = { label: 'Settings', path: '/settings', icon: Settings };

/** The groups above the divider; the Administration group only for administrators. */
export function navGroups(user: User): NavGroup[] {
  const groups: NavGroup[] = [
    {
      label: 'Team Chat',
      items: [
        { label: 'Chat', path: CHAT_PATH, icon: MessageCircle, tour: 'nav-chat' },
        { label: 'Library', path: '/library', icon: FolderOpen, tour: 'nav-library' },
        { label: 'Scrum Board', path: '/scrum', icon: SquareKanban, tour: 'nav-scrum' },
      ],
    },
  ];
  if (isAdmin(user)) {
    groups.push({
      label: 'Administration',
      items: [{ label: 'Users & Roles', path: '/users-roles', icon: UserCog }],
    });
  }
  return groups;
}
