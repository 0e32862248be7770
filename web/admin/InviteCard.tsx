import { UserPlus } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { failureText } from '../core/api/failure';
import { Spinner } from '../core/ui/Spinner';
import type { CompanyApi, Invite } from './companyApi';
import { ROLE_CHOICES, TRAINEE, roleChoiceLabel } from './roles';

interface Props {
  company: CompanyApi;
  onInvited: (invite: Invite) => void;
}

export function InviteCard({ company, onInvited }: Props) {
  const [email, setEmail] = useState('');
  const [name, setName] = useState('');
  const [role, setRole] = useState('USER');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const [notice, setNotice] = useState('');

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const address = email.trim();
    if (address === '') return;
    setError('');
    setNotice('');
    setSending(true);
    try {
      onInvited(await company.invite(address, role, name.trim()));
      setEmail('');
      setName('');
      setNotice('Invite sent.');
    } catch (failure) {
      setError(failureText(failure, 'Failed to send invite.'));
    } finally {
      setSending(false);
    }
  };

  return (
    <section className="admin-card" aria-labelledby="admin-invite">
      <h2 id="admin-invite">Invite someone</h2>
      <p className="admin-note">
        They’ll get an email to set their name and password, joining your company with the role you
        pick here.
      </p>
      <form className="admin-invite-form" onSubmit={(event) => void submit(event)}>
        <input
          type="email"
          required
          aria-label="Email address"
          placeholder="teammate@yourcompany.com"
          value={email}
          onChange={(event) => setEmail(event.target.value)}
        />
        <input
          type="text"
          aria-label="Name (optional)"
          placeholder="Name (optional)"
          maxLength={100}
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
        <select aria-label="Role" value={role} onChange={(event) => setRole(event.target.value)}>
          {ROLE_CHOICES.map((choice) => (
            <option key={choice} value={choice}>
              {roleChoiceLabel(choice)}
            </option>
          ))}
        </select>
        <button type="submit" className="admin-primary-button" disabled={sending}>
          {sending ? <Spinner label="Sending" /> : <UserPlus size={16} aria-hidden />}
          Send Invite
        </button>
      </form>
      {role === TRAINEE && (
        <p className="admin-note">
          By default trainees can only open Projects, and only the projects a Project Manager adds
          them to from the project’s Members tab.
        </p>
      )}
      {error !== '' && (
        <p className="admin-error" role="alert">
          {error}
        </p>
      )}
      {notice !== '' && (
        <p className="admin-success" role="status">
          {notice}
        </p>
      )}
    </section>
  );
}
