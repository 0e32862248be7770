import { Clock, ShieldCheck, UserX } from 'lucide-react';
import { Fragment, useState } from 'react';
import type { CompanyApi, Member, RemovalResult } from './companyApi';
import { RemovalPanel } from './RemovalPanel';
import { ROLE_CHOICES, SUPER_ADMIN, roleChoiceLabel } from './roles';

interface Props {
  members: Member[];
  company: CompanyApi;
  /** Members with a role change running. */
  changingRole: ReadonlySet<string>;
  /** Members with a removal or a cancellation running. */
  removing: ReadonlySet<string>;
  onRoleChange: (member: Member, role: string) => void;
  onCancelRemoval: (member: Member) => void;
  onRemovalBusy: (member: Member, busy: boolean) => void;
  onRemoved: (member: Member, result: RemovalResult) => void;
}

const COLUMNS = 5;

function shortDate(iso: string): string {
  // Removals are set for the start of a day in UTC; that day is the one to show.
  return new Date(iso).toLocaleDateString(undefined, {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
    timeZone: 'UTC',
  });
}

export function TeamCard(props: Props) {
  const { members, company, changingRole, removing } = props;
  const [removalFor, setRemovalFor] = useState<string | null>(null);

  const action = (member: Member) => {
    if (member.role === SUPER_ADMIN) return null;
    if (member.scheduledRemovalAt !== null) {
      return (
        <span className="admin-scheduled">
          <Clock size={14} aria-hidden />
          <span>{shortDate(member.scheduledRemovalAt)}</span>
          <button
            type="button"
            className="admin-small-button"
            disabled={removing.has(member.id)}
            onClick={() => props.onCancelRemoval(member)}
          >
            Cancel
          </button>
        </span>
      );
    }
    return (
      <button
        type="button"
        className="admin-icon-button admin-remove"
        title="Remove from company"
        aria-label={`Remove ${member.fullName} from company`}
        onClick={() => setRemovalFor(member.id)}
      >
        <UserX size={16} aria-hidden />
      </button>
    );
  };

  return (
    <section className="admin-card" aria-labelledby="admin-team">
      <h2 id="admin-team">Team</h2>
      <div className="admin-table-scroll">
        <table className="admin-table">
          <thead>
            <tr>
              <th scope="col">Name</th>
              <th scope="col">Email</th>
              <th scope="col">Role</th>
              <th scope="col">Joined</th>
              <th scope="col">
                <span className="admin-hidden">Actions</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {members.map((member) => (
              <Fragment key={member.id}>
                <tr>
                  <td>
                    <span className="admin-name">
                      {member.fullName}
                      {member.role === SUPER_ADMIN && (
                        <ShieldCheck size={14} className="admin-shield" aria-label="Super Admin" />
                      )}
                    </span>
                  </td>
                  <td>{member.email}</td>
                  <td>
                    {member.role === SUPER_ADMIN ? (
                      <span className="admin-badge">Super Admin</span>
                    ) : (
                      <select
                        aria-label={`Role of ${member.fullName}`}
                        value={member.role}
                        disabled={changingRole.has(member.id)}
                        onChange={(event) => props.onRoleChange(member, event.target.value)}
                      >
                        {ROLE_CHOICES.map((role) => (
                          <option key={role} value={role}>
                            {roleChoiceLabel(role)}
                          </option>
                        ))}
                      </select>
                    )}
                  </td>
                  <td>{new Date(member.createdAt).toLocaleDateString()}</td>
                  <td className="admin-action">{action(member)}</td>
                </tr>
                {removalFor === member.id && (
                  <tr>
                    <td colSpan={COLUMNS}>
                      <RemovalPanel
                        key={member.id}
                        member={member}
                        company={company}
                        onBusy={(busy) => props.onRemovalBusy(member, busy)}
                        onDone={(result) => {
                          setRemovalFor(null);
                          props.onRemoved(member, result);
                        }}
                        onClose={() => setRemovalFor(null)}
                      />
                    </td>
                  </tr>
                )}
              </Fragment>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
