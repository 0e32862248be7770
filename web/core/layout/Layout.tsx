import type { ReactNode } from 'react';
import type { User } from '../session/user';
import { Header } from './Header';
import { BottomBar, SideBar } from './Navigation';
import './layout.css';

interface Props {
  user: User;
  unread: number;
  children: ReactNode;
}

export function Layout({ user, unread, children }: Props) {
  return (
    <div className="app-layout">
      <Header user={user} />
      <div className="app-body">
        <SideBar user={user} unread={unread} />
        <main className="app-main">{children}</main>
      </div>
      <BottomBar user={user} unread={unread} />
    </div>
  );
}
