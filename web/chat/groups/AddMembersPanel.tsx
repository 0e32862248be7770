import { Avatar } from '../../core/ui/Avatar';
import { PeopleLoading } from '../people/PeopleLoading';
import { usePeople } from '../people/usePeople';
import type { Channel } from '../types';
import { useAddMembers } from './useAddMembers';

interface Props {
  group: Channel;
  onClose: () => void;
  onAdded: () => Promise<void>;
  onError: (text: string) => void;
}

export function AddMembersPanel({ group, onClose, onAdded, onError }: Props) {
  const { people, failure, retry } = usePeople();
  const { picks, toggle, adding, add, cancel } = useAddMembers(group, {
    onClose,
    onAdded,
    onError,
  });
  const memberIds = new Set(group.members.map((member) => member.id));
  const candidates = people?.filter((person) => !memberIds.has(person.id));

  if (candidates === undefined) {
    return (
      <div className="chat-add-panel">
        <PeopleLoading failure={failure} retry={retry} />
      </div>
    );
  }
  return (
    <div className="chat-add-panel">
      {candidates.length === 0 ? (
        <p className="chat-hint">Everyone in your company is already in this group.</p>
      ) : (
        <ul className="chat-pick-list" style={{ maxHeight: 160 }}>
          {candidates.map((person) => (
            <li key={person.id}>
              <label className="chat-pick-row">
                <input
                  type="checkbox"
                  checked={picks.includes(person.id)}
                  onChange={() => toggle(person.id)}
                />
                <Avatar name={person.fullName} url={person.avatarUrl} size={26} />
                <span>{person.fullName}</span>
              </label>
            </li>
          ))}
        </ul>
      )}
      <div className="chat-add-buttons">
        <button type="button" className="chat-secondary" onClick={cancel}>
          Cancel
        </button>
        <button
          type="button"
          className="chat-primary"
          disabled={adding || picks.length === 0}
          onClick={() => void add()}
        >
          {picks.length === 0 ? 'Add' : `Add ${picks.length}`}
        </button>
      </div>
    </div>
  );
}
