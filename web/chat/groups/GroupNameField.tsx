import { Check } from 'lucide-react';
import { useState } from 'react';
import { IconButton } from '../IconButton';

interface Props {
  current: string | null | undefined;
  editable: boolean;
  renaming: boolean;
  onRename: (name: string) => void;
}

/** The group's name, with a save button for the admins while the group is not archived. */
export function GroupNameField({ current, editable, renaming, onRename }: Props) {
  const [name, setName] = useState(current ?? '');
  const trimmed = name.trim();
  const canRename = !renaming && trimmed !== '' && trimmed !== (current ?? '');
  return (
    <label className="chat-field">
      Group name
      <span className="chat-field-row">
        <input
          value={name}
          disabled={!editable}
          onChange={(event) => setName(event.target.value)}
        />
        {editable && (
          <IconButton
            label="Save name"
            icon={Check}
            disabled={!canRename}
            onClick={() => onRename(trimmed)}
          />
        )}
      </span>
    </label>
  );
}
