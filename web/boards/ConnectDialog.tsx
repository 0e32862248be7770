import { useState } from 'react';
import { Spinner } from '../core/ui/Spinner';
import { ScrumDialog, SYNC_TEXT } from './ScrumDialog';
import type { ProjectChoice, ProjectOptions } from './types';

interface Props {
  boardId: string;
  options: ProjectOptions;
  onConnect: (choice: ProjectChoice) => Promise<boolean>;
  onClose: () => void;
}

type Mode = 'existing' | 'new';

export function ConnectDialog({ boardId, options, onConnect, onClose }: Props) {
  const projects = options.projects.filter(
    (project) => project.boardId === null || project.boardId === boardId,
  );
  const spaces = options.spaces;
  const [mode, setMode] = useState<Mode>(projects.length > 0 ? 'existing' : 'new');
  const [projectId, setProjectId] = useState(projects[0]?.id ?? '');
  const [spaceId, setSpaceId] = useState(spaces[0]?.id ?? '');
  const [busy, setBusy] = useState(false);
  const selected = mode === 'existing' ? projectId : spaceId;

  const connect = async () => {
    if (selected === '' || busy) return;
    setBusy(true);
    const connected = await onConnect(
      mode === 'existing' ? { projectId } : { newProjectSpaceId: spaceId },
    );
    setBusy(false);
    if (connected) onClose();
  };

  return (
    <ScrumDialog
      title="Connect to Projects"
      onCancel={onClose}
      onSubmit={() => void connect()}
      buttons={
        <button type="submit" className="btn btn-primary" disabled={selected === '' || busy}>
          {busy ? <Spinner label="Connecting" /> : 'Connect'}
        </button>
      }
    >
      <p className="dialog-message">{SYNC_TEXT}</p>
      <fieldset className="scrum-choice">
        <label>
          <input
            type="radio"
            name="connect-mode"
            checked={mode === 'existing'}
            onChange={() => setMode('existing')}
          />
          An existing project
        </label>
        <select
          aria-label="Project"
          value={projectId}
          disabled={projects.length === 0 || mode !== 'existing'}
          onChange={(event) => setProjectId(event.target.value)}
        >
          {projects.map((project) => (
            <option key={project.id} value={project.id}>
              {project.key} · {project.name}
            </option>
          ))}
        </select>
        {projects.length === 0 && (
          <p className="scrum-note">Every project is already connected to a board.</p>
        )}
      </fieldset>
      <fieldset className="scrum-choice">
        <label>
          <input
            type="radio"
            name="connect-mode"
            checked={mode === 'new'}
            onChange={() => setMode('new')}
          />
          A new project from this board
        </label>
        <select
          aria-label="Space"
          value={spaceId}
          disabled={spaces.length === 0 || mode !== 'new'}
          onChange={(event) => setSpaceId(event.target.value)}
        >
          {spaces.map((space) => (
            <option key={space.id} value={space.id}>
              In space: {space.name}
            </option>
          ))}
        </select>
        {spaces.length === 0 && <p className="scrum-note">Create a space in Projects first.</p>}
      </fieldset>
    </ScrumDialog>
  );
}
