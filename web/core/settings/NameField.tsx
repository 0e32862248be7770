import { useState } from 'react';
import { failureText } from '../api/failure';
import { profileApi } from '../profile/profileApi';

interface Props {
  name: string;
  /** Called with the name the service kept. */
  onSaved: (name: string) => void;
}

/** The member's own name, edited in place: Enter or leaving the field saves it. */
export function NameField({ name, onSaved }: Props) {
  const [text, setText] = useState(name);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  const save = async () => {
    const trimmed = text.trim();
    if (trimmed === name) {
      setText(name);
      return;
    }
    if (trimmed === '') {
      setText(name);
      setError('Enter your name.');
      return;
    }
    setSaving(true);
    setError('');
    try {
      const saved = await profileApi.saveName(trimmed);
      setText(saved);
      onSaved(saved);
    } catch (failure) {
      setText(name);
      setError(failureText(failure, 'Couldn’t save your name.'));
    } finally {
      setSaving(false);
    }
  };

  return (
    <>
      <input
        className="settings-name"
        aria-label="Your name"
        maxLength={100}
        value={text}
        disabled={saving}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') event.currentTarget.blur();
        }}
        onBlur={() => void save()}
      />
      {error !== '' && (
        <span className="settings-error" role="alert">
          {error}
        </span>
      )}
    </>
  );
}
