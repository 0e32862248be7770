import type { ReactNode } from 'react';
import { AppFileDrop } from '../../chat/library/AppFileDrop';
import { AccountSoundSync } from '../../chat/notifications/AccountSoundSync';
import { MessageNotifier } from '../../chat/notifications/MessageNotifier';
import { ChannelUpdates } from '../../chat/channels/ChannelUpdates';
import { useUnreadTotal } from '../../chat/channels/channels';
import { OfflineNotice } from '../../core/live/OfflineNotice';
import type { User } from '../../core/session/user';
import { ModuleTour } from '../../core/tours/ModuleTour';
import { HeldWhileHidden } from '../../core/ui/HeldWhileHidden';
import { Header } from './Header';
import { BottomBar, SideBar } from './Navigation';
import './layout.css';

interface Props {
  user: User;
  children: ReactNode;
}

export function Layout({ user, children }: Props) {
  const unread = useUnreadTotal();
  return (
    <div className="app-layout">
      <ChannelUpdates />
      <MessageNotifier userId={user.id} />
      <AccountSoundSync user={user} />
      <OfflineNotice />
      <Header user={user} />
      <div className="app-body">
        {/* The unread badges change with every message; a hidden page draws them when shown. */}
        <HeldWhileHidden>
          <SideBar user={user} unread={unread} />
        </HeldWhileHidden>
        <main className="app-main">{children}</main>
      </div>
      <HeldWhileHidden>
        <BottomBar user={user} unread={unread} />
      </HeldWhileHidden>
      <ModuleTour />
      <AppFileDrop role={user.role} />
    </div>
  );
}
