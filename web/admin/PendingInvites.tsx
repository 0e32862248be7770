import { Trash2 } from 'lucide-react';
import type { Invite } from './companyApi';
import { roleChoiceLabel } from './roles';

interface Props {
  invites: Invite[];
  onRevoke: (invite: Invite) => void;
}

export function PendingInvites({ invites, onRevoke }: Props) {
  if (invites.length === 0) return null;
  return (
    <section className="admin-card" aria-labelledby="admin-pending">
      <h2 id="admin-pending">Pending invites</h2>
      <ul className="admin-invites">
        {invites.map((invite) => (
          <li key={invite.id}>
            <div>
              <div className="admin-invite-email">
                {invite.fullName ? `${invite.fullName} · ${invite.email}` : invite.email}
              </div>
              <div className="admin-note">
                {roleChoiceLabel(invite.role)} ·{' '}
                {invite.expired
                  ? 'Expired'
                  : `Expires ${new Date(invite.expiresAt).toLocaleDateString()}`}
              </div>
            </div>
            <button
              type="button"
              className="admin-icon-button admin-remove"
              aria-label={`Revoke invite to ${invite.email}`}
              title="Revoke invite"
              onClick={() => onRevoke(invite)}
            >
              <Trash2 size={16} aria-hidden />
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
