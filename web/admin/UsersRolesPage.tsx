import { useEffect, useMemo, useState } from 'react';
import type { ApiClient } from '../core/api/client';
import { failureText } from '../core/api/failure';
import { useDialogs } from '../core/dialogs/dialogContext';
import { Spinner } from '../core/ui/Spinner';
import { companyApi, type Invite, type Member, type RemovalResult } from './companyApi';
import { InviteCard } from './InviteCard';
import { ModuleAccessCard } from './ModuleAccessCard';
import { PendingInvites } from './PendingInvites';
import { TeamCard } from './TeamCard';
import './admin.css';

interface Team {
  members: Member[];
  invites: Invite[];
  companyName: string;
}

function withMember(set: ReadonlySet<string>, id: string, present: boolean): Set<string> {
  const next = new Set(set);
  if (present) next.add(id);
  else next.delete(id);
  return next;
}

/** Members, roles, invitations and module access of the administrator's company. */
export function UsersRolesPage({ api }: { api: ApiClient }) {
  const company = useMemo(() => companyApi(api), [api]);
  const dialogs = useDialogs();
  const [team, setTeam] = useState<Team | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [changingRole, setChangingRole] = useState<ReadonlySet<string>>(new Set());
  const [removing, setRemoving] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    let current = true;
    Promise.all([company.members(), company.invites(), company.companyName()])
      .then(([members, invites, companyName]) => {
        if (current) setTeam({ members, invites, companyName });
      })
      .catch(() => {
        if (current) setError('Failed to load team.');
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
  }, [company]);

  if (loading) {
    return (
      <div className="admin-loading">
        <Spinner label="Loading team" />
      </div>
    );
  }

  const replaceMember = (member: Member) =>
    setTeam(
      (old) =>
        old && {
          ...old,
          members: old.members.map((each) => (each.id === member.id ? member : each)),
        },
    );

  const changeRole = async (member: Member, role: string) => {
    setError('');
    setChangingRole((set) => withMember(set, member.id, true));
    try {
      replaceMember(await company.changeRole(member.id, role));
    } catch (failure) {
      setError(failureText(failure, 'Failed to update role.'));
    } finally {
      setChangingRole((set) => withMember(set, member.id, false));
    }
  };

  const cancelRemoval = async (member: Member) => {
    setError('');
    setRemoving((set) => withMember(set, member.id, true));
    try {
      replaceMember(await company.cancelRemoval(member.id));
    } catch (failure) {
      setError(failureText(failure, 'Failed to cancel the scheduled removal.'));
    } finally {
      setRemoving((set) => withMember(set, member.id, false));
    }
  };

  const removed = (member: Member, result: RemovalResult) => {
    if (result.removed) {
      setTeam((old) => old && { ...old, members: old.members.filter((m) => m.id !== member.id) });
    } else if (result.member !== undefined) {
      replaceMember(result.member);
    }
  };

  const revoke = async (invite: Invite) => {
    const confirmed = await dialogs.confirm({
      title: 'Revoke this invite? The link will stop working.',
      confirmLabel: 'Revoke',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await company.revokeInvite(invite.id);
      setTeam((old) => old && { ...old, invites: old.invites.filter((i) => i.id !== invite.id) });
    } catch (failure) {
      setError(failureText(failure, 'Failed to revoke invite.'));
    }
  };

  return (
    <div className="admin-page">
      <header className="admin-header">
        <h1>Users &amp; Roles</h1>
        <p className="admin-note">
          {team !== null && team.companyName !== '' && (
            <>
              <strong>{team.companyName}</strong>
              {' · '}
            </>
          )}
          Company-wide — a role here applies across every module your company has.
        </p>
      </header>
      {error !== '' && (
        <p className="admin-error" role="alert">
          {error}
        </p>
      )}
      {team !== null && (
        <>
          <TeamCard
            members={team.members}
            company={company}
            changingRole={changingRole}
            removing={removing}
            onRoleChange={(member, role) => void changeRole(member, role)}
            onCancelRemoval={(member) => void cancelRemoval(member)}
            onRemovalBusy={(member, busy) => setRemoving((set) => withMember(set, member.id, busy))}
            onRemoved={removed}
          />
          <InviteCard
            company={company}
            onInvited={(invite) =>
              // The service replaces an expired invitation of the same address.
              setTeam(
                (old) =>
                  old && {
                    ...old,
                    invites: [
                      invite,
                      ...old.invites.filter(
                        (earlier) => earlier.email.toLowerCase() !== invite.email.toLowerCase(),
                      ),
                    ],
                  },
              )
            }
          />
          <PendingInvites invites={team.invites} onRevoke={(invite) => void revoke(invite)} />
        </>
      )}
      <ModuleAccessCard company={company} />
    </div>
  );
}
