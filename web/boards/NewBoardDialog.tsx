import { useState } from 'react';
import { ScrumDialog, SYNC_TEXT } from './ScrumDialog';
import type { ProjectOptions } from './types';

interface Props {
  options: ProjectOptions;
  onCreate: (name: string, projectId?: string) => Promise<void>;
  onClose: () => void;
}

export function NewBoardDialog({ options, onCreate, onClose }: Props) {
  const [name, setName] = useState('');
  const [projectId, setProjectId] = useState('');
  const [busy, setBusy] = useState(false);
  const free = options.projects.filter((project) => project.boardId === null);
  const project = free.find((item) => item.id === projectId);
  const ready = name.trim() !== '' || project !== undefined;

  const create = async () => {
    if (!ready || busy) return;
    setBusy(true);
    const chosenName = name.trim() === '' && project ? project.name : name.trim();
    await onCreate(chosenName, project?.id);
    onClose();
  };

  return (
    <ScrumDialog
      title="New board"
      onCancel={onClose}
      onSubmit={() => void create()}
      buttons={
        <button type="submit" className="btn btn-primary" disabled={!ready || busy}>
          Create board
        </button>
      }
    >
      <input
        className="dialog-input"
        aria-label="Board name"
        placeholder={project?.name ?? 'e.g. Website relaunch'}
        maxLength={120}
        value={name}
        onChange={(event) => setName(event.target.value)}
        autoFocus
      />
      {options.available && free.length > 0 && (
        <label className="scrum-choice">
          Start from a project (optional)
          <select value={projectId} onChange={(event) => setProjectId(event.target.value)}>
            <option value="">Blank board</option>
            {free.map((item) => (
              <option key={item.id} value={item.id}>
                {item.key} · {item.name}
              </option>
            ))}
          </select>
        </label>
      )}
      {project && <p className="dialog-message">{SYNC_TEXT}</p>}
    </ScrumDialog>
  );
}
