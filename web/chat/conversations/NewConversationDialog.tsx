import { Avatar } from '../../core/ui/Avatar';
import { Spinner } from '../../core/ui/Spinner';
import { ChatModal } from '../ChatModal';
import { PeopleLoading } from '../people/PeopleLoading';
import { usePeople } from '../people/usePeople';
import { useNewConversation } from './useNewConversation';
import { ChatError } from '../ChatError';

interface Props {
  onClose: () => void;
  onCreated: (channelId: string) => void;
}

export function NewConversationDialog({ onClose, onCreated }: Props) {
  const { people: users, failure, retry } = usePeople();
  const { kind, chooseKind, name, setName, picks, toggle, error, creating, start } =
    useNewConversation(onCreated);

  return (
    <ChatModal title="New conversation" onClose={onClose}>
      <div className="chat-kind" role="group" aria-label="Conversation kind">
        <button type="button" aria-pressed={kind === 'DIRECT'} onClick={() => chooseKind('DIRECT')}>
          Direct Message
        </button>
        <button type="button" aria-pressed={kind === 'GROUP'} onClick={() => chooseKind('GROUP')}>
          Group Channel
        </button>
      </div>
      {kind === 'GROUP' && (
        <label className="chat-field">
          Channel name
          <input
            value={name}
            placeholder="e.g. Marketing Team"
            onChange={(event) => setName(event.target.value)}
          />
        </label>
      )}
      <p className="chat-field-label">
        {kind === 'DIRECT' ? 'Who do you want to message?' : 'Add members'}
      </p>
      {users === undefined ? (
        <div className="chat-list-empty">
          <PeopleLoading failure={failure} retry={retry} />
        </div>
      ) : (
        <ul className="chat-pick-list" style={{ maxHeight: 240 }}>
          {users.map((person) => (
            <li key={person.id}>
              <label className="chat-pick-row">
                <input
                  type={kind === 'DIRECT' ? 'radio' : 'checkbox'}
                  name="chat-new-pick"
                  checked={picks.includes(person.id)}
                  onChange={() => toggle(person.id)}
                />
                <Avatar name={person.fullName} url={person.avatarUrl} size={28} />
                <span className="chat-pick-text">
                  <span>{person.fullName}</span>
                  <small>{person.email}</small>
                </span>
              </label>
            </li>
          ))}
        </ul>
      )}
      <ChatError message={error} />
      <button
        type="button"
        className="chat-primary"
        disabled={creating || picks.length === 0}
        onClick={() => void start()}
      >
        {creating && <Spinner label="Creating" />}
        Start Conversation
      </button>
    </ChatModal>
  );
}
