import { LogOut } from 'lucide-react';
import { useState } from 'react';
import { useDialogs } from '../dialogs/dialogContext';
import { useSession } from '../session/sessionContext';
import { Spinner } from '../ui/Spinner';

export function LogoutCard({ email }: { email: string }) {
  const { logout } = useSession();
  const dialogs = useDialogs();
  const [leaving, setLeaving] = useState(false);

  const confirmLogout = async () => {
    const confirmed = await dialogs.confirm({
      title: 'Log out?',
      message: "You'll need to sign in again to see your chats.",
      confirmLabel: 'Log out',
      danger: true,
    });
    if (!confirmed) return;
    setLeaving(true);
    await logout();
  };

  return (
    <section className="settings-card">
      <h2>Log out</h2>
      <p className="settings-line">
        Signed in as {email}. Logging out also stops notifications on this device.
      </p>
      <button
        type="button"
        className="btn btn-danger"
        disabled={leaving}
        onClick={() => void confirmLogout()}
      >
        {leaving ? <Spinner label="Logging out" /> : <LogOut size={16} aria-hidden />}
        Log out
      </button>
    </section>
  );
}
