import { useEffect, useState } from 'react';

/** The parts of a drag event the drop zone reads; both DOM and React events have them. */
export interface FileDragEvent {
  dataTransfer: DataTransfer | null;
  preventDefault(): void;
  stopPropagation(): void;
}

export interface DropZoneHandlers {
  onDragEnter: (event: FileDragEvent) => void;
  onDragOver: (event: FileDragEvent) => void;
  onDragLeave: (event: FileDragEvent) => void;
  onDrop: (event: FileDragEvent) => void;
}

function carriesFiles(event: FileDragEvent): boolean {
  return event.dataTransfer?.types.includes('Files') ?? false;
}

export interface FileDropZone extends DropZoneHandlers {
  /** What a drop does and whether the zone takes drags at all; both may change any time. */
  configure: (options: { onFiles: (files: File[]) => void; enabled: boolean }) => void;
}

/**
 * The four drag handlers of a drop zone. Enters and leaves are counted because every child
 * element the pointer crosses raises its own pair; the zone is dragged over until the
 * leaves catch up. A file drag never reaches the browser's default, which would open the
 * file; when disabled the zone leaves the event to other listeners.
 */
export function createFileDropZone(setDragging: (dragging: boolean) => void): FileDropZone {
  let depth = 0;
  let onFiles: (files: File[]) => void = () => {};
  let enabled = false;
  // True when the zone takes this file drag; false for other drags and when disabled.
  const takes = (event: FileDragEvent) => {
    if (!carriesFiles(event)) return false;
    event.preventDefault();
    if (!enabled) return false;
    event.stopPropagation();
    return true;
  };
  return {
    configure: (options) => {
      onFiles = options.onFiles;
      enabled = options.enabled;
    },
    onDragEnter: (event) => {
      if (!takes(event)) return;
      depth += 1;
      setDragging(true);
    },
    onDragOver: (event) => {
      if (!takes(event)) return;
      if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    },
    onDragLeave: (event) => {
      if (!takes(event)) return;
      depth -= 1;
      if (depth <= 0) {
        depth = 0;
        setDragging(false);
      }
    },
    onDrop: (event) => {
      if (!takes(event)) return;
      depth = 0;
      setDragging(false);
      const files = Array.from(event.dataTransfer?.files ?? []);
      if (files.length > 0) onFiles(files);
    },
  };
}

/** A drop zone for one element: spread `handlers` on it. */
export function useFileDropZone(onFiles: (files: File[]) => void, enabled: boolean) {
  const [dragging, setDragging] = useState(false);
  const [zone] = useState(() => createFileDropZone(setDragging));
  useEffect(() => zone.configure({ onFiles, enabled }));
  const { onDragEnter, onDragOver, onDragLeave, onDrop } = zone;
  const handlers: DropZoneHandlers = { onDragEnter, onDragOver, onDragLeave, onDrop };
  return { dragging: dragging && enabled, handlers };
}

/** A drop zone over the whole document; drops taken by an element's zone never reach it. */
export function useDocumentFileDropZone(onFiles: (files: File[]) => void, enabled: boolean) {
  const { dragging, handlers } = useFileDropZone(onFiles, enabled);
  // The zone's handlers are the same functions on every render.
  const { onDragEnter, onDragOver, onDragLeave, onDrop } = handlers;
  useEffect(() => {
    const pairs = [
      ['dragenter', onDragEnter],
      ['dragover', onDragOver],
      ['dragleave', onDragLeave],
      ['drop', onDrop],
    ] as const;
    for (const [name, handler] of pairs) document.addEventListener(name, handler);
    return () => {
      for (const [name, handler] of pairs) document.removeEventListener(name, handler);
    };
  }, [onDragEnter, onDragOver, onDragLeave, onDrop]);
  return { dragging };
}
